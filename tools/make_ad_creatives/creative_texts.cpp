/*
 * Holds the wording of four house ads as a literal table and hands it out by value, so a caller
 * owns its list. The tool's main goes through the list twice: it draws three pictures per entry,
 * then passes the whole list to CreativesJsonWriter. An entry's name serves both as the motif
 * given to CreativePainter and as the stem of its picture files, for example pixel_pets_icon.png.
 * The order of entries here becomes the order of the creatives array in the JSON.
 */
#include "creative_texts.h"

namespace make_ad_creatives {

// Names must differ from one another: two entries with the same name would write to the same
// picture files and the later one would win. An accent is '#' and six hex digits, because FromHex
// drops the first character and reads the rest in base 16.
std::vector<CreativeTexts> CreativeTexts::All() {
    // Fields are filled by position: name, accent, headline, body, advertiser, call to action. The
    // last four share one type, so swapping two of them still compiles and shows only in the
    // output. Adjacent string literals are joined with nothing between them, so the space at a
    // break has to stay inside the quotes.
    return {
        {"pixel_pets",
         "#f28c38",
         {{"en", "Pixel Pets"},
          {"ru", "Пиксельные питомцы"},
          {"pt", "Pixel Pets"},
          {"es", "Mascotas Pixel"}},
         {{"en", "Adopt a kitten, feed it and watch it grow. A cosy game for short breaks."},
          {"ru",
           "Заведите котёнка, кормите его и смотрите, как он растёт. Уютная игра для "
           "коротких перерывов."},
          {"pt",
           "Adote um gatinho, alimente-o e veja-o crescer. Um jogo aconchegante para "
           "pausas curtas."},
          {"es",
           "Adopta un gatito, dale de comer y míralo crecer. Un juego acogedor para "
           "pausas cortas."}},
         {{"en", "Warm Tail Games"},
          {"ru", "Warm Tail Games"},
          {"pt", "Warm Tail Games"},
          {"es", "Warm Tail Games"}},
         {{"en", "Play free"},
          {"ru", "Играть бесплатно"},
          {"pt", "Jogar grátis"},
          {"es", "Jugar gratis"}}},
        {"sky_racer",
         "#3d8bff",
         {{"en", "Sky Racer"},
          {"ru", "Небесный гонщик"},
          {"pt", "Corredor do Céu"},
          {"es", "Corredor del Cielo"}},
         {{"en",
           "Loop through the clouds and beat your friends' best times in thirty quick "
           "races."},
          {"ru", "Пролетайте сквозь облака и побейте рекорды друзей в тридцати быстрых гонках."},
          {"pt",
           "Voe entre as nuvens e supere os recordes dos seus amigos em trinta corridas "
           "rápidas."},
          {"es",
           "Vuela entre las nubes y supera los récords de tus amigos en treinta carreras "
           "rápidas."}},
         {{"en", "Blue Loop Studio"},
          {"ru", "Blue Loop Studio"},
          {"pt", "Blue Loop Studio"},
          {"es", "Blue Loop Studio"}},
         {{"en", "Install"}, {"ru", "Установить"}, {"pt", "Instalar"}, {"es", "Instalar"}}},
        {"word_garden",
         "#3fbf6f",
         {{"en", "Word Garden"},
          {"ru", "Сад слов"},
          {"pt", "Jardim de Palavras"},
          {"es", "Jardín de Palabras"}},
         {{"en", "Grow a garden one word at a time. New puzzles every morning."},
          {"ru", "Выращивайте сад слово за словом. Новые головоломки каждое утро."},
          {"pt", "Cultive um jardim palavra por palavra. Novos quebra-cabeças toda manhã."},
          {"es", "Cultiva un jardín palabra a palabra. Nuevos acertijos cada mañana."}},
         {{"en", "Leaf & Letter"},
          {"ru", "Leaf & Letter"},
          {"pt", "Leaf & Letter"},
          {"es", "Leaf & Letter"}},
         {{"en", "Get it"}, {"ru", "Скачать"}, {"pt", "Baixar"}, {"es", "Descargar"}}},
        {"puzzle_planets",
         "#a66bff",
         {{"en", "Puzzle Planets"},
          {"ru", "Планеты-головоломки"},
          {"pt", "Planetas Quebra-Cabeça"},
          {"es", "Planetas Rompecabezas"}},
         {{"en", "Slide the moons into place and light up a whole galaxy, level by level."},
          {"ru", "Расставьте луны по местам и зажгите целую галактику, уровень за уровнем."},
          {"pt", "Deslize as luas para o lugar e ilumine uma galáxia inteira, fase a fase."},
          {"es", "Desliza las lunas a su sitio e ilumina una galaxia entera, nivel a nivel."}},
         {{"en", "Orbit Owl"}, {"ru", "Orbit Owl"}, {"pt", "Orbit Owl"}, {"es", "Orbit Owl"}},
         {{"en", "Play now"}, {"ru", "Играть"}, {"pt", "Jogar agora"}, {"es", "Jugar ahora"}}},
    };
}

}  // namespace make_ad_creatives
