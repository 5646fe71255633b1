/*
 * Holds the phrase tables for invented titles and descriptions of game content in English,
 * Russian, Portuguese and Spanish, and hands them out through static getters. A noun and a
 * modifier combine into a title such as "Ancient Dragon", and the sentence tables supply the text
 * around it, with {name} marking the place of the title. WordLists::For picks the row of tables
 * for one kind of content, while the other getters return text that fits all kinds. Nothing
 * changes at run time: callers get references to, or spans over, constants with static storage.
 * The position of a string in its row decides its language, so rows must keep the order English,
 * Russian, Portuguese, Spanish.
 */
#include "word_lists.h"

// Sections: 1. addons, 2. worlds, 3. skins, 4. shaders, 5. texts shared by every kind.

namespace tools::make_sample_bucket {

namespace {

// Grammatical gender belongs to the word in one language, not to the thing, so a noun row carries
// one after each of its Russian, Portuguese and Spanish words. "Backpack" is M, F, F: рюкзак is
// masculine, Mochila is feminine twice. The English word has none, because English adjectives do
// not change with the noun.
constexpr Gender M = Gender::Masculine;
// A translation that replaces a noun needs its gender checked again, even for the same object.
// "Pickaxe" is F in Russian (кирка) and Portuguese (Picareta) but M in Spanish (Pico), and a stale
// letter would give the title an adjective with the wrong ending.
constexpr Gender F = Gender::Feminine;
// Used for Russian words only, such as королевство, небо and облако. Modifiers have three Russian
// forms but just two for Portuguese and Spanish, so a neuter noun in those columns would have no
// form to go with it.
constexpr Gender N = Gender::Neuter;

// clang-format off

// 1. Addons ------------------------------------------------------------------------------------

constexpr Noun kAddonNouns[] = {
    {"Dragon", "дракон", M, "Dragão", M, "Dragón", M},
    {"Robot", "робот", M, "Robô", M, "Robot", M},
    {"Backpack", "рюкзак", M, "Mochila", F, "Mochila", F},
    {"Sword", "меч", M, "Espada", F, "Espada", F},
    {"Airship", "дирижабль", M, "Dirigível", M, "Dirigible", M},
    {"Wolf", "волк", M, "Lobo", M, "Lobo", M},
    {"Golem", "голем", M, "Golem", M, "Gólem", M},
    {"Lantern", "фонарь", M, "Lanterna", F, "Linterna", F},
    {"Bow", "лук", M, "Arco", M, "Arco", M},
    {"Armor", "броня", F, "Armadura", F, "Armadura", F},
    {"Train", "поезд", M, "Trem", M, "Tren", M},
    {"Boat", "лодка", F, "Barco", M, "Barco", M},
    {"Elevator", "лифт", M, "Elevador", M, "Ascensor", M},
    {"Pickaxe", "кирка", F, "Picareta", F, "Pico", M},
    {"Shield", "щит", M, "Escudo", M, "Escudo", M},
    {"Cannon", "пушка", F, "Canhão", M, "Cañón", M},
};

// Each row holds the English word, then Russian forms in the order masculine, feminine, neuter,
// then Portuguese and Spanish forms in the order masculine, feminine. The noun's gender in that
// language selects the form. "Ancient" with "Backpack" (M, F, F) gives "Древний рюкзак", "Mochila
// Antiga" and "Mochila Antigua". The Russian adjective stands first and has the capital, which is
// why Russian nouns are written in lower case. In Portuguese and Spanish the modifier follows the
// noun. Phrases such as "de Ferro" do not agree with anything, so both slots repeat them.
constexpr Modifier kAddonModifiers[] = {
    {"Iron", {"Железный", "Железная", "Железное"}, {"de Ferro", "de Ferro"}, {"de Hierro", "de Hierro"}},
    {"Magic", {"Волшебный", "Волшебная", "Волшебное"}, {"Mágico", "Mágica"}, {"Mágico", "Mágica"}},
    {"Golden", {"Золотой", "Золотая", "Золотое"}, {"de Ouro", "de Ouro"}, {"de Oro", "de Oro"}},
    {"Fire", {"Огненный", "Огненная", "Огненное"}, {"de Fogo", "de Fogo"}, {"de Fuego", "de Fuego"}},
    {"Ice", {"Ледяной", "Ледяная", "Ледяное"}, {"de Gelo", "de Gelo"}, {"de Hielo", "de Hielo"}},
    {"Ancient", {"Древний", "Древняя", "Древнее"}, {"Antigo", "Antiga"}, {"Antiguo", "Antigua"}},
    {"Tiny", {"Маленький", "Маленькая", "Маленькое"}, {"Pequeno", "Pequena"}, {"Pequeño", "Pequeña"}},
    {"Flying", {"Летающий", "Летающая", "Летающее"}, {"Voador", "Voadora"}, {"Volador", "Voladora"}},
    {"Steam", {"Паровой", "Паровая", "Паровое"}, {"a Vapor", "a Vapor"}, {"de Vapor", "de Vapor"}},
    {"Crystal", {"Хрустальный", "Хрустальная", "Хрустальное"}, {"de Cristal", "de Cristal"}, {"de Cristal", "de Cristal"}},
    {"Royal", {"Королевский", "Королевская", "Королевское"}, {"Real", "Real"}, {"Real", "Real"}},
    {"Shadow", {"Теневой", "Теневая", "Теневое"}, {"das Sombras", "das Sombras"}, {"de las Sombras", "de las Sombras"}},
};

// Each entry is one English modifier, a space and one English noun from the two tables above,
// spelled exactly as there. Nothing ties the strings to the tables at compile time, so renaming
// "Airship" means renaming it in "Flying Airship" and "Tiny Airship" too, or the entries stop
// naming a pair. The 16 nouns and 12 modifiers form 192 pairs, and these 11 entries leave 181.
constexpr const char* kAddonExcluded[] = {
    "Flying Airship", "Steam Sword", "Steam Bow", "Steam Shield", "Shadow Elevator",
    "Steam Wolf", "Steam Dragon", "Tiny Airship", "Royal Elevator", "Fire Boat", "Iron Golem",
};

// Each string contains {name} exactly once, spelled the same in all four languages, because the
// title is put in its place. A translated or misspelled placeholder would stay visible in the
// text. The quotation marks around it follow the language: “ ” in English and Portuguese, « » in
// Russian and Spanish. They are typographic characters, so they need no escaping inside a C++
// literal.
constexpr Sentence kAddonIntros[] = {
    {"“{name}” is an add-on that brings new content to your world without replacing anything you already have.",
     "«{name}» — это дополнение, которое приносит в ваш мир новый контент и ничего не заменяет из того, что у вас уже есть.",
     "“{name}” é um addon que traz conteúdo novo para o seu mundo sem substituir nada do que você já tem.",
     "«{name}» es un complemento que añade contenido nuevo a tu mundo sin reemplazar nada de lo que ya tienes."},
    {"Meet “{name}”: a carefully made add-on for players who like to explore and build.",
     "Знакомьтесь: «{name}» — тщательно сделанное дополнение для тех, кто любит исследовать и строить.",
     "Conheça “{name}”: um addon feito com cuidado para quem gosta de explorar e construir.",
     "Te presentamos «{name}»: un complemento hecho con cuidado para quienes disfrutan explorando y construyendo."},
    {"With “{name}” your survival game gets a fresh twist that works in single player and with friends.",
     "С дополнением «{name}» игра на выживание получает новый поворот — и в одиночной игре, и с друзьями.",
     "Com “{name}”, o seu jogo de sobrevivência ganha uma novidade que funciona sozinho e com amigos.",
     "Con «{name}» tu partida de supervivencia da un giro nuevo que funciona tanto en solitario como con amigos."},
};

// These lines carry no {name} and no noun from the title table, so the same line suits a "Steam
// Train" and an "Ice Bow". They have no numbers or linking words either, so a text can use some of
// them in any order. The four strings of a row say the same thing, and a changed claim has to be
// changed in all four.
constexpr Sentence kAddonFeatures[] = {
    {"New items can be crafted from ordinary materials, so you do not need cheats to try them.",
     "Новые предметы создаются из обычных материалов, поэтому для их проверки не нужны читы.",
     "Os novos itens podem ser criados com materiais comuns, então você não precisa de trapaças para experimentá-los.",
     "Los objetos nuevos se fabrican con materiales comunes, así que no necesitas trucos para probarlos."},
    {"Every model has its own textures and animations that fit the original style.",
     "У каждой модели свои текстуры и анимации, которые подходят к оригинальному стилю.",
     "Cada modelo tem texturas e animações próprias que combinam com o estilo original.",
     "Cada modelo tiene sus propias texturas y animaciones, que encajan con el estilo original."},
    {"The add-on works together with other add-ons and does not change the behaviour of familiar creatures.",
     "Дополнение работает вместе с другими дополнениями и не меняет поведение привычных существ.",
     "O addon funciona junto com outros addons e não altera o comportamento das criaturas conhecidas.",
     "El complemento funciona junto con otros complementos y no cambia el comportamiento de las criaturas conocidas."},
    {"All new blocks and items appear in the creative inventory under their own tab.",
     "Все новые блоки и предметы появляются в творческом инвентаре на отдельной вкладке.",
     "Todos os novos blocos e itens aparecem no inventário do modo criativo em uma aba própria.",
     "Todos los bloques y objetos nuevos aparecen en el inventario del modo creativo, en una pestaña propia."},
    {"Settings in the pack let you turn off any part you do not want to use.",
     "Настройки пакета позволяют отключить любую часть, которая вам не нужна.",
     "As configurações do pacote permitem desativar qualquer parte que você não queira usar.",
     "Los ajustes del paquete te permiten desactivar cualquier parte que no quieras usar."},
    {"The add-on is light on memory and runs smoothly even on older phones.",
     "Дополнение расходует мало памяти и работает плавно даже на старых телефонах.",
     "O addon usa pouca memória e roda sem travar mesmo em celulares mais antigos.",
     "El complemento consume poca memoria y funciona con fluidez incluso en teléfonos antiguos."},
    {"Sounds were recorded for this pack and give each action clear feedback.",
     "Звуки записаны специально для этого пакета и ясно сопровождают каждое действие.",
     "Os sons foram gravados para este pacote e dão um retorno claro a cada ação.",
     "Los sonidos se grabaron para este paquete y acompañan con claridad cada acción."},
    {"Achievements still work, because the add-on needs no experimental options.",
     "Достижения по-прежнему работают, потому что дополнению не нужны экспериментальные параметры.",
     "As conquistas continuam funcionando, porque o addon não precisa de opções experimentais.",
     "Los logros siguen funcionando, porque el complemento no necesita opciones experimentales."},
};

// Written to end a text, so no line announces anything that has to follow. With 3 intros, 8
// features and 3 closings, a text made of one of each has 3 * 8 * 3 = 72 variants before the title
// is counted. Spanish exclamations need the opening mark as well as the closing one.
constexpr Sentence kAddonClosings[] = {
    {"Have fun, and tell us which add-on you would like to see next!",
     "Приятной игры! Расскажите нам, какое дополнение вы хотите увидеть следующим.",
     "Divirta-se e conte para nós qual addon você quer ver em seguida!",
     "¡Diviértete y cuéntanos qué complemento te gustaría ver a continuación!"},
    {"Try it in a new world first, then add it to your favourite one.",
     "Сначала попробуйте его в новом мире, а потом добавьте в свой любимый.",
     "Experimente primeiro em um mundo novo e depois adicione ao seu favorito.",
     "Pruébalo primero en un mundo nuevo y después añádelo a tu favorito."},
    {"Updates are free and keep your saved worlds working.",
     "Обновления бесплатны и не ломают ваши сохранённые миры.",
     "As atualizações são gratuitas e mantêm os seus mundos salvos funcionando.",
     "Las actualizaciones son gratuitas y mantienen tus mundos guardados en funcionamiento."},
};

// 2. Worlds ------------------------------------------------------------------------------------

constexpr Noun kWorldNouns[] = {
    {"Castle", "замок", M, "Castelo", M, "Castillo", M},
    {"Island", "остров", M, "Ilha", F, "Isla", F},
    {"Village", "деревня", F, "Aldeia", F, "Aldea", F},
    {"City", "город", M, "Cidade", F, "Ciudad", F},
    {"Temple", "храм", M, "Templo", M, "Templo", M},
    {"Valley", "долина", F, "Vale", M, "Valle", M},
    {"Fortress", "крепость", F, "Fortaleza", F, "Fortaleza", F},
    {"Labyrinth", "лабиринт", M, "Labirinto", M, "Laberinto", M},
    {"Lighthouse", "маяк", M, "Farol", M, "Faro", M},
    {"Cave", "пещера", F, "Caverna", F, "Cueva", F},
    {"Tower", "башня", F, "Torre", F, "Torre", F},
    {"Kingdom", "королевство", N, "Reino", M, "Reino", M},
    {"Farm", "ферма", F, "Fazenda", F, "Granja", F},
    {"Harbor", "гавань", F, "Porto", M, "Puerto", M},
    {"Mine", "шахта", F, "Mina", F, "Mina", F},
};

// The preposition inside a Portuguese or Spanish phrase agrees with the phrase's own noun and not
// with the title's noun: "da Floresta" stays the same in "Castelo da Floresta" and "Ilha da
// Floresta". That is why both slots are equal there, while real adjectives differ. "Lost" with
// "Kingdom" (N, M, M) uses the third Russian form and the first of the others: "Затерянное
// королевство", "Reino Perdido", "Reino Perdido".
constexpr Modifier kWorldModifiers[] = {
    {"Stone", {"Каменный", "Каменная", "Каменное"}, {"de Pedra", "de Pedra"}, {"de Piedra", "de Piedra"}},
    {"Lost", {"Затерянный", "Затерянная", "Затерянное"}, {"Perdido", "Perdida"}, {"Perdido", "Perdida"}},
    {"Hidden", {"Скрытый", "Скрытая", "Скрытое"}, {"Escondido", "Escondida"}, {"Escondido", "Escondida"}},
    {"Ancient", {"Древний", "Древняя", "Древнее"}, {"Antigo", "Antiga"}, {"Antiguo", "Antigua"}},
    {"Floating", {"Летающий", "Летающая", "Летающее"}, {"Flutuante", "Flutuante"}, {"Flotante", "Flotante"}},
    {"Ice", {"Ледяной", "Ледяная", "Ледяное"}, {"de Gelo", "de Gelo"}, {"de Hielo", "de Hielo"}},
    {"Desert", {"Пустынный", "Пустынная", "Пустынное"}, {"do Deserto", "do Deserto"}, {"del Desierto", "del Desierto"}},
    {"Forest", {"Лесной", "Лесная", "Лесное"}, {"da Floresta", "da Floresta"}, {"del Bosque", "del Bosque"}},
    {"Underwater", {"Подводный", "Подводная", "Подводное"}, {"Submerso", "Submersa"}, {"Submarino", "Submarina"}},
    {"Mountain", {"Горный", "Горная", "Горное"}, {"da Montanha", "da Montanha"}, {"de la Montaña", "de la Montaña"}},
    {"Sunny", {"Солнечный", "Солнечная", "Солнечное"}, {"Ensolarado", "Ensolarada"}, {"Soleado", "Soleada"}},
    {"Abandoned", {"Заброшенный", "Заброшенная", "Заброшенное"}, {"Abandonado", "Abandonada"}, {"Abandonado", "Abandonada"}},
    {"Giant", {"Гигантский", "Гигантская", "Гигантское"}, {"Gigante", "Gigante"}, {"Gigante", "Gigante"}},
};

// Pairs are listed one by one, with no way to rule out a word as a whole. "Underwater" appears
// here with Lighthouse, Mine, Farm and Cave, and remains possible with the other 11 nouns, for
// example "Underwater Temple". A new noun or modifier therefore brings a full set of new pairs to
// look through: one more noun adds 13. At present 15 nouns and 13 modifiers give 195 pairs, and 14
// are listed here.
constexpr const char* kWorldExcluded[] = {
    "Sunny Cave", "Sunny Mine", "Underwater Lighthouse", "Floating Mine", "Underwater Mine",
    "Desert Harbor", "Forest Harbor", "Floating Cave", "Mountain Harbor", "Underwater Farm",
    "Floating Harbor", "Underwater Cave", "Giant Mine", "Desert Island",
};

// The Russian lines put the title where it can stay in its basic form: as the subject, or in
// quotation marks after a word that takes the case ending, as in "в мир «{name}»" and "На карте
// «{name}»". The noun and modifier tables hold only the nominative, so a line that needs another
// case for the title itself would read wrongly.
constexpr Sentence kWorldIntros[] = {
    {"“{name}” is a hand-built map full of places to explore, from hidden rooms to wide views.",
     "«{name}» — карта, построенная вручную, полная мест для исследования: от тайных комнат до широких панорам.",
     "“{name}” é um mapa construído à mão, cheio de lugares para explorar, de salas secretas a vistas amplas.",
     "«{name}» es un mapa construido a mano, lleno de lugares por explorar, desde salas secretas hasta vistas amplias."},
    {"Welcome to “{name}”, a world where every path leads to something new.",
     "Добро пожаловать в мир «{name}», где каждая тропинка ведёт к чему-то новому.",
     "Bem-vindo a “{name}”, um mundo onde cada caminho leva a algo novo.",
     "Bienvenido a «{name}», un mundo donde cada camino lleva a algo nuevo."},
    {"In “{name}” you start on a quiet shore and soon find a story hidden in the stones.",
     "На карте «{name}» вы начинаете на тихом берегу и вскоре находите историю, спрятанную в камнях.",
     "Em “{name}” você começa em uma praia tranquila e logo descobre uma história escondida nas pedras.",
     "En «{name}» empiezas en una orilla tranquila y pronto descubres una historia escondida entre las piedras."},
};

// Numbers such as "more than twenty buildings" or "one to four players" are plain text and are not
// linked to any other data. Each line makes a separate claim, so it must not contradict its
// neighbours when several of them end up in one description.
constexpr Sentence kWorldFeatures[] = {
    {"The map has more than twenty buildings, each with its own interior.",
     "На карте больше двадцати зданий, и у каждого есть свой интерьер.",
     "O mapa tem mais de vinte construções, cada uma com seu próprio interior.",
     "El mapa tiene más de veinte edificios, cada uno con su propio interior."},
    {"Chests along the way hold tools, food and a few rare surprises.",
     "В сундуках по пути лежат инструменты, еда и несколько редких сюрпризов.",
     "Os baús pelo caminho guardam ferramentas, comida e algumas surpresas raras.",
     "Los cofres del camino guardan herramientas, comida y algunas sorpresas raras."},
    {"Lever puzzles open secret doors, and every one can be solved without a guide.",
     "Головоломки с рычагами открывают тайные двери, и каждую можно решить без подсказок.",
     "Quebra-cabeças com alavancas abrem portas secretas, e todos podem ser resolvidos sem guia.",
     "Los acertijos con palancas abren puertas secretas, y todos se pueden resolver sin guía."},
    {"Day and night change the mood of the map: torches light the streets after sunset.",
     "Смена дня и ночи меняет настроение карты: после заката улицы освещают факелы.",
     "O dia e a noite mudam o clima do mapa: tochas iluminam as ruas depois do pôr do sol.",
     "El día y la noche cambian el ambiente del mapa: las antorchas iluminan las calles al atardecer."},
    {"The world is made for one to four players, so you can explore it with friends.",
     "Мир рассчитан на игру от одного до четырёх человек, так что его можно исследовать с друзьями.",
     "O mundo foi feito para um a quatro jogadores, então você pode explorá-lo com amigos.",
     "El mundo está pensado para uno a cuatro jugadores, así que puedes explorarlo con amigos."},
    {"A signpost at the start explains the rules in a few short lines.",
     "Указатель у точки появления в нескольких коротких строках объясняет правила.",
     "Uma placa no início explica as regras em poucas linhas.",
     "Un cartel al inicio explica las reglas en pocas líneas."},
    {"Gardens, bridges and towers were placed block by block, without generators.",
     "Сады, мосты и башни расставлены блок за блоком, без генераторов.",
     "Jardins, pontes e torres foram colocados bloco por bloco, sem geradores.",
     "Los jardines, puentes y torres se colocaron bloque a bloque, sin generadores."},
    {"The edges of the map are marked, so nobody gets lost in empty land.",
     "Границы карты отмечены, поэтому никто не потеряется на пустых землях.",
     "As bordas do mapa são marcadas, para que ninguém se perca em terras vazias.",
     "Los bordes del mapa están marcados, para que nadie se pierda en tierras vacías."},
};

// The rows differ in length, from four words to a full sentence, so the space a closing takes
// cannot be assumed. The lines address the reader in the form used throughout the tables: вы in
// Russian, você in Portuguese, tú in Spanish. A new line should keep to it, or the tone will shift
// within one description.
constexpr Sentence kWorldClosings[] = {
    {"Take screenshots of your favourite spots and share them with friends.",
     "Делайте снимки любимых мест и делитесь ими с друзьями.",
     "Tire fotos dos seus lugares favoritos e compartilhe com os amigos.",
     "Haz capturas de tus rincones favoritos y compártelas con tus amigos."},
    {"Good luck on your journey!",
     "Удачи в путешествии!",
     "Boa sorte na sua jornada!",
     "¡Buena suerte en tu viaje!"},
    {"If you find every secret, start again in hard mode.",
     "Если найдёте все секреты, начните заново на сложном уровне.",
     "Se encontrar todos os segredos, comece de novo no modo difícil.",
     "Si encuentras todos los secretos, vuelve a empezar en modo difícil."},
};

// 3. Skins -------------------------------------------------------------------------------------

constexpr Noun kSkinNouns[] = {
    {"Knight", "рыцарь", M, "Cavaleiro", M, "Caballero", M},
    {"Ninja", "ниндзя", M, "Ninja", M, "Ninja", M},
    {"Pirate", "пират", M, "Pirata", M, "Pirata", M},
    {"Astronaut", "космонавт", M, "Astronauta", M, "Astronauta", M},
    {"Wizard", "волшебник", M, "Mago", M, "Mago", M},
    {"Princess", "принцесса", F, "Princesa", F, "Princesa", F},
    {"Fox", "лиса", F, "Raposa", F, "Zorro", M},
    {"Cat", "кот", M, "Gato", M, "Gato", M},
    {"Explorer", "исследователь", M, "Explorador", M, "Explorador", M},
    {"Panda", "панда", F, "Panda", M, "Panda", M},
    {"Witch", "ведьма", F, "Bruxa", F, "Bruja", F},
    {"Archer", "лучник", M, "Arqueiro", M, "Arquero", M},
    {"Samurai", "самурай", M, "Samurai", M, "Samurái", M},
    {"Viking", "викинг", M, "Viking", M, "Vikingo", M},
    {"Zombie", "зомби", M, "Zumbi", M, "Zombi", M},
};

// The same English word can need another translation than in the other kinds. "Golden" is a colour
// here, "Dourado" and "Dorado", while the add-on table has the material, "de Ouro" and "de Oro",
// so rows should not be copied across without a look at the meaning. "Red" with "Fox" (F, F, M)
// shows the agreement: "Красная лиса", "Raposa Vermelha", but "Zorro Rojo", since the Spanish noun
// is masculine.
constexpr Modifier kSkinModifiers[] = {
    {"Dark", {"Тёмный", "Тёмная", "Тёмное"}, {"Sombrio", "Sombria"}, {"Oscuro", "Oscura"}},
    {"Golden", {"Золотой", "Золотая", "Золотое"}, {"Dourado", "Dourada"}, {"Dorado", "Dorada"}},
    {"Snow", {"Снежный", "Снежная", "Снежное"}, {"da Neve", "da Neve"}, {"de Nieve", "de Nieve"}},
    {"Red", {"Красный", "Красная", "Красное"}, {"Vermelho", "Vermelha"}, {"Rojo", "Roja"}},
    {"Little", {"Маленький", "Маленькая", "Маленькое"}, {"Pequeno", "Pequena"}, {"Pequeño", "Pequeña"}},
    {"Brave", {"Храбрый", "Храбрая", "Храброе"}, {"Valente", "Valente"}, {"Valiente", "Valiente"}},
    {"Night", {"Ночной", "Ночная", "Ночное"}, {"Noturno", "Noturna"}, {"Nocturno", "Nocturna"}},
    {"Forest", {"Лесной", "Лесная", "Лесное"}, {"da Floresta", "da Floresta"}, {"del Bosque", "del Bosque"}},
    {"Royal", {"Королевский", "Королевская", "Королевское"}, {"Real", "Real"}, {"Real", "Real"}},
    {"Shadow", {"Теневой", "Теневая", "Теневое"}, {"das Sombras", "das Sombras"}, {"de las Sombras", "de las Sombras"}},
    {"Ice", {"Ледяной", "Ледяная", "Ледяное"}, {"de Gelo", "de Gelo"}, {"de Hielo", "de Hielo"}},
    {"Steel", {"Стальной", "Стальная", "Стальное"}, {"de Aço", "de Aço"}, {"de Acero", "de Acero"}},
};

// The entries are in English only, yet each stands for the pair in all four languages, because a
// noun or modifier row keeps its translations together. "Royal Princess" therefore also covers
// "Королевская принцесса" and "Princesa Real". The 15 nouns and 12 modifiers form 180 pairs, and
// these 10 entries leave 170.
constexpr const char* kSkinExcluded[] = {
    "Royal Princess", "Forest Astronaut", "Night Astronaut", "Little Zombie", "Steel Princess",
    "Steel Cat", "Steel Fox", "Steel Panda", "Brave Zombie", "Royal Zombie",
};

// Where the Russian text has a word that must agree in gender, that word refers to a fixed noun
// beside the title: "Скин «{name}» нарисован" agrees with "скин". A participle that agreed with
// the title would need a different ending for "Тёмный рыцарь" and "Тёмная ведьма", and a single
// string cannot offer both.
constexpr Sentence kSkinIntros[] = {
    {"“{name}” is a skin pack that gives your character a new look in seconds.",
     "«{name}» — набор скинов, который за секунды меняет облик вашего персонажа.",
     "“{name}” é um pacote de skins que dá um visual novo ao seu personagem em segundos.",
     "«{name}» es un paquete de aspectos que da a tu personaje un estilo nuevo en segundos."},
    {"Stand out on every server with “{name}”.",
     "Выделяйтесь на любом сервере вместе со скином «{name}».",
     "Destaque-se em qualquer servidor com “{name}”.",
     "Destaca en cualquier servidor con «{name}»."},
    {"“{name}” was drawn pixel by pixel for players who love details.",
     "Скин «{name}» нарисован пиксель за пикселем для тех, кто любит детали.",
     "“{name}” foi desenhado pixel por pixel para quem ama detalhes.",
     "«{name}» se dibujó píxel a píxel para quienes aman los detalles."},
};

// Each language keeps one term for the subject: "скин" in Russian, "skin" in Portuguese, "aspecto"
// in Spanish. The dressing room is "гардеробная", "provador" and "vestidor" both here and in step
// 3 of the skin row in kKinds, so a reader meets one name for one place. Change the two spots
// together.
constexpr Sentence kSkinFeatures[] = {
    {"The pack has several colour variants, from light to dark.",
     "В наборе есть несколько цветовых вариантов, от светлых до тёмных.",
     "O pacote tem várias variações de cor, das claras às escuras.",
     "El paquete incluye varias variantes de color, de las claras a las oscuras."},
    {"Each skin has a second layer for hats, hoods and jackets.",
     "У каждого скина есть второй слой для шляп, капюшонов и курток.",
     "Cada skin tem uma segunda camada para chapéus, capuzes e jaquetas.",
     "Cada aspecto tiene una segunda capa para sombreros, capuchas y chaquetas."},
    {"Skins work with both the classic and the slim arm model.",
     "Скины работают и с классической, и с тонкой моделью рук.",
     "As skins funcionam tanto com o modelo de braço clássico quanto com o fino.",
     "Los aspectos funcionan con el modelo de brazos clásico y con el delgado."},
    {"Faces have clear eyes that read well even from far away.",
     "У лиц чёткие глаза, которые хорошо видны даже издалека.",
     "Os rostos têm olhos nítidos que aparecem bem mesmo de longe.",
     "Las caras tienen ojos nítidos que se distinguen bien incluso de lejos."},
    {"The colours were chosen to look good in daylight and in caves.",
     "Цвета подобраны так, чтобы хорошо смотреться и днём, и в пещерах.",
     "As cores foram escolhidas para ficar bonitas tanto de dia quanto nas cavernas.",
     "Los colores se eligieron para verse bien tanto de día como en las cuevas."},
    {"You can switch between the skins of the pack at any time from the dressing room.",
     "Переключаться между скинами набора можно в любой момент в гардеробной.",
     "Você pode trocar entre as skins do pacote a qualquer momento no provador.",
     "Puedes cambiar entre los aspectos del paquete en cualquier momento desde el vestidor."},
    {"Every skin is free to use in your own videos and streams.",
     "Любой скин можно бесплатно использовать в своих видео и трансляциях.",
     "Todas as skins podem ser usadas de graça nos seus vídeos e transmissões.",
     "Todos los aspectos se pueden usar gratis en tus vídeos y directos."},
    {"Small details such as belts, buttons and boots were shaded by hand.",
     "Мелкие детали вроде ремней, пуговиц и сапог затенены вручную.",
     "Pequenos detalhes como cintos, botões e botas foram sombreados à mão.",
     "Los pequeños detalles, como cinturones, botones y botas, se sombrearon a mano."},
};

// Adjectives without a noun still follow the term for a skin. Portuguese "skin" is feminine, hence
// "a sua favorita", while Spanish "aspecto" is masculine, hence "tu favorito". Replacing the term
// in either language means correcting these endings as well.
constexpr Sentence kSkinClosings[] = {
    {"Choose your favourite and show it to your friends!",
     "Выберите любимый скин и покажите его друзьям!",
     "Escolha a sua favorita e mostre para os amigos!",
     "¡Elige tu favorito y enséñaselo a tus amigos!"},
    {"New variants arrive with every update.",
     "С каждым обновлением появляются новые варианты.",
     "Novas variações chegam a cada atualização.",
     "Con cada actualización llegan variantes nuevas."},
    {"Enjoy your new look!",
     "Наслаждайтесь новым образом!",
     "Aproveite o seu novo visual!",
     "¡Disfruta de tu nuevo aspecto!"},
};

// 4. Shaders -----------------------------------------------------------------------------------

constexpr Noun kShaderNouns[] = {
    {"Sky", "небо", N, "Céu", M, "Cielo", M},
    {"Sunset", "закат", M, "Pôr do Sol", M, "Atardecer", M},
    {"Water", "вода", F, "Água", F, "Agua", F},
    {"Light", "свет", M, "Luz", F, "Luz", F},
    {"Shadow", "тень", F, "Sombra", F, "Sombra", F},
    {"Dawn", "рассвет", M, "Amanhecer", M, "Amanecer", M},
    {"Fog", "туман", M, "Névoa", F, "Niebla", F},
    {"Glow", "сияние", N, "Brilho", M, "Resplandor", M},
    {"Rain", "дождь", M, "Chuva", F, "Lluvia", F},
    {"Reflection", "отражение", N, "Reflexo", M, "Reflejo", M},
    {"Night", "ночь", F, "Noite", F, "Noche", F},
    {"Cloud", "облако", N, "Nuvem", F, "Nube", F},
    {"Horizon", "горизонт", M, "Horizonte", M, "Horizonte", M},
};

// The neuter forms matter here, because небо, сияние, отражение and облако are neuter: "Northern"
// with "Glow" (N, M, M) gives "Северное сияние", "Brilho do Norte" and "Resplandor del Norte".
// Spanish "Agua" is rightly F although it takes the article "el", since adjectives after it are
// feminine: "Agua Profunda". "Pôr do Sol" is a noun of three words, and the modifier follows the
// whole of it: "Pôr do Sol Dourado".
constexpr Modifier kShaderModifiers[] = {
    {"Soft", {"Мягкий", "Мягкая", "Мягкое"}, {"Suave", "Suave"}, {"Suave", "Suave"}},
    {"Realistic", {"Реалистичный", "Реалистичная", "Реалистичное"}, {"Realista", "Realista"}, {"Realista", "Realista"}},
    {"Warm", {"Тёплый", "Тёплая", "Тёплое"}, {"Quente", "Quente"}, {"Cálido", "Cálida"}},
    {"Cinematic", {"Кинематографичный", "Кинематографичная", "Кинематографичное"}, {"Cinematográfico", "Cinematográfica"}, {"Cinematográfico", "Cinematográfica"}},
    {"Calm", {"Спокойный", "Спокойная", "Спокойное"}, {"Calmo", "Calma"}, {"Tranquilo", "Tranquila"}},
    {"Northern", {"Северный", "Северная", "Северное"}, {"do Norte", "do Norte"}, {"del Norte", "del Norte"}},
    {"Golden", {"Золотой", "Золотая", "Золотое"}, {"Dourado", "Dourada"}, {"Dorado", "Dorada"}},
    {"Crystal", {"Хрустальный", "Хрустальная", "Хрустальное"}, {"Cristalino", "Cristalina"}, {"Cristalino", "Cristalina"}},
    {"Deep", {"Глубокий", "Глубокая", "Глубокое"}, {"Profundo", "Profunda"}, {"Profundo", "Profunda"}},
    {"Summer", {"Летний", "Летняя", "Летнее"}, {"de Verão", "de Verão"}, {"de Verano", "de Verano"}},
};

// This is the longest of the four exclusion lists: 13 nouns and 10 modifiers form 130 pairs, and
// 24 of them are listed, which leaves 106. "Deep" loses the most nouns, six of 13, and keeps Sky,
// Water, Shadow, Fog, Reflection, Night and Horizon. "Shadow" is a noun in this kind but a
// modifier for add-ons and skins, so an entry is meaningful only with the tables of its own
// section.
constexpr const char* kShaderExcluded[] = {
    "Deep Sunset", "Deep Dawn", "Deep Glow", "Deep Light", "Deep Rain", "Deep Cloud",
    "Crystal Fog", "Crystal Shadow", "Crystal Night", "Crystal Sunset", "Crystal Dawn",
    "Golden Night", "Golden Shadow", "Golden Rain", "Warm Fog", "Warm Shadow",
    "Northern Water", "Northern Reflection", "Northern Rain", "Cinematic Water",
    "Calm Glow", "Soft Horizon", "Summer Shadow", "Summer Reflection",
};

// Where the title is the subject, the verb is singular and in the present tense. This fits every
// title because all nouns in the table are singular, and it spares the Russian text a past tense,
// whose ending would depend on the gender of the title.
constexpr Sentence kShaderIntros[] = {
    {"“{name}” is a shader pack that changes how light, water and sky look in your game.",
     "«{name}» — набор шейдеров, который меняет вид света, воды и неба в вашей игре.",
     "“{name}” é um pacote de shaders que muda a aparência da luz, da água e do céu no seu jogo.",
     "«{name}» es un paquete de shaders que cambia el aspecto de la luz, el agua y el cielo en tu juego."},
    {"With “{name}” every sunrise looks like a painting.",
     "С шейдерами «{name}» каждый восход выглядит как картина.",
     "Com “{name}”, cada nascer do sol parece uma pintura.",
     "Con «{name}», cada amanecer parece un cuadro."},
    {"“{name}” brings soft shadows and warm colours to the world you already know.",
     "«{name}» добавляет мягкие тени и тёплые цвета в уже знакомый вам мир.",
     "“{name}” traz sombras suaves e cores quentes ao mundo que você já conhece.",
     "«{name}» aporta sombras suaves y colores cálidos al mundo que ya conoces."},
};

// Two rows speak of quality levels, the fourth and the last. A change to the number or the idea of
// the levels in one of them has to agree with the other, since both can describe the same pack.
constexpr Sentence kShaderFeatures[] = {
    {"Water reflects the sky and moves in gentle waves.",
     "Вода отражает небо и колышется мягкими волнами.",
     "A água reflete o céu e se move em ondas suaves.",
     "El agua refleja el cielo y se mueve en olas suaves."},
    {"Leaves and grass sway in the wind.",
     "Листья и трава качаются на ветру.",
     "Folhas e grama balançam ao vento.",
     "Las hojas y la hierba se mecen con el viento."},
    {"Clouds drift slowly and cast shadows on the ground.",
     "Облака медленно плывут и отбрасывают тени на землю.",
     "As nuvens passam devagar e projetam sombras no chão.",
     "Las nubes avanzan despacio y proyectan sombras sobre el suelo."},
    {"Three quality levels let you choose between beauty and speed.",
     "Три уровня качества позволяют выбрать между красотой и скоростью.",
     "Três níveis de qualidade permitem escolher entre beleza e desempenho.",
     "Tres niveles de calidad te permiten elegir entre belleza y rendimiento."},
    {"Torches and lanterns cast a warm glow at night.",
     "Ночью факелы и фонари излучают тёплый свет.",
     "À noite, tochas e lanternas emitem um brilho quente.",
     "De noche, las antorchas y los faroles desprenden un brillo cálido."},
    {"Fog in the distance gives the landscape depth.",
     "Туман вдали придаёт пейзажу глубину.",
     "A névoa ao longe dá profundidade à paisagem.",
     "La niebla a lo lejos da profundidad al paisaje."},
    {"The pack keeps the original textures and changes only the lighting.",
     "Набор сохраняет оригинальные текстуры и меняет только освещение.",
     "O pacote mantém as texturas originais e muda apenas a iluminação.",
     "El paquete conserva las texturas originales y solo cambia la iluminación."},
    {"On phones with little memory the lowest level still keeps a steady frame rate.",
     "На телефонах с небольшим объёмом памяти самый низкий уровень сохраняет стабильную частоту кадров.",
     "Em celulares com pouca memória, o nível mais baixo mantém uma taxa de quadros estável.",
     "En teléfonos con poca memoria, el nivel más bajo mantiene una tasa de fotogramas estable."},
};

// The first row sends the reader to the settings with the same words as step 3 of the shader row
// in kKinds: "настройки", "configurações", "ajustes". Keep the two in step, so that the
// description and the instructions name the same screen.
constexpr Sentence kShaderClosings[] = {
    {"Turn the pack on in the settings and enjoy the view.",
     "Включите набор в настройках и любуйтесь видом.",
     "Ative o pacote nas configurações e aproveite a vista.",
     "Activa el paquete en los ajustes y disfruta de la vista."},
    {"Looks best with a long view distance.",
     "Лучше всего смотрится с большой дальностью прорисовки.",
     "Fica melhor com uma distância de renderização alta.",
     "Se ve mejor con una distancia de renderizado alta."},
    {"Share your most beautiful sunsets with us!",
     "Поделитесь с нами своими самыми красивыми закатами!",
     "Compartilhe conosco os seus pores do sol mais bonitos!",
     "¡Comparte con nosotros tus atardeceres más bonitos!"},
};

// 5. Shared by every kind ----------------------------------------------------------------------

constexpr Sentence kInstallHeading = {"How to install:", "Как установить:", "Como instalar:",
                                      "Cómo instalar:"};

// The step numbers are part of the text, and the list is spread over three places: steps 1 and 2
// here, step 3 in each row of kKinds, step 4 in kInstallStepAfter. One more step in this array
// would mean renumbering step 3 in 4 kinds times 4 languages, 16 strings, and then the 4 strings
// of the last step. The words in quotation marks are labels of buttons, so they have to match what
// the reader sees in that language.
constexpr Sentence kInstallStepsBefore[] = {
    {"1. Tap “Download” and wait until the file is ready.",
     "1. Нажмите «Скачать» и дождитесь, пока файл будет готов.",
     "1. Toque em “Baixar” e espere até o arquivo ficar pronto.",
     "1. Toca «Descargar» y espera a que el archivo esté listo."},
    {"2. Tap “Open in the game”: the game starts and imports the pack by itself.",
     "2. Нажмите «Открыть в игре»: игра запустится и сама импортирует пакет.",
     "2. Toque em “Abrir no jogo”: o jogo abre e importa o pacote sozinho.",
     "2. Toca «Abrir en el juego»: el juego se inicia e importa el paquete por sí solo."},
};

// Comes after the step that depends on the kind, which is why it is kept apart from
// kInstallStepsBefore. It fits any kind, as it deals only with the game failing to open in step 2.
constexpr Sentence kInstallStepAfter = {
    "4. If the game does not open, make sure it is installed and up to date.",
    "4. Если игра не открылась, убедитесь, что она установлена и обновлена.",
    "4. Se o jogo não abrir, verifique se ele está instalado e atualizado.",
    "4. Si el juego no se abre, comprueba que esté instalado y actualizado."};

// The colon belongs to the heading in every language, so code that prints it must not add another.
// The same goes for the install and news headings.
constexpr Sentence kTipsHeading = {"Good to know:", "Полезно знать:", "Bom saber:",
                                   "Conviene saber:"};

// Unlike the install steps, the tips carry no numbers, so rows can be added, dropped or reordered
// without touching other text. They speak of "content" and "the file" and never name a kind,
// because the same five serve add-ons, worlds, skins and shaders.
constexpr Sentence kTips[] = {
    {"Keep a copy of your world before adding new content.",
     "Перед добавлением нового контента сохраните копию мира.",
     "Faça uma cópia do seu mundo antes de adicionar conteúdo novo.",
     "Haz una copia de tu mundo antes de añadir contenido nuevo."},
    {"The file stays on your phone, so you can open it again without downloading it twice.",
     "Файл остаётся на телефоне, поэтому его можно открыть снова без повторной загрузки.",
     "O arquivo fica no seu celular, então você pode abri-lo de novo sem baixar outra vez.",
     "El archivo se queda en tu teléfono, así que puedes abrirlo de nuevo sin descargarlo otra vez."},
    {"Check the supported versions before you download.",
     "Перед загрузкой проверьте поддерживаемые версии.",
     "Confira as versões suportadas antes de baixar.",
     "Consulta las versiones compatibles antes de descargar."},
    {"This content is made by fans and is not an official product of the game's makers.",
     "Этот контент создан фанатами и не является официальным продуктом разработчиков игры.",
     "Este conteúdo foi feito por fãs e não é um produto oficial dos criadores do jogo.",
     "Este contenido está hecho por fans y no es un producto oficial de los creadores del juego."},
    {"If something does not work, write to us and describe what happened.",
     "Если что-то не работает, напишите нам и опишите, что произошло.",
     "Se algo não funcionar, escreva para nós e conte o que aconteceu.",
     "Si algo no funciona, escríbenos y cuéntanos qué ha pasado."},
};

// As a title for a list, it makes sense only with at least one line of kNews below it.
constexpr Sentence kNewsHeading = {"What's new:", "Что нового:", "Novidades:", "Novedades:"};

// The leading "- " is part of each string, so the lines already look like a list when put one
// under another, and adding a bullet would double it. The row about translations names Russian,
// Portuguese and Spanish, which are the languages of these tables besides English. It needs an
// edit if that set changes.
constexpr Sentence kNews[] = {
    {"- Fixed a rare crash when loading a world.",
     "- Исправлен редкий вылет при загрузке мира.",
     "- Corrigido um travamento raro ao carregar um mundo.",
     "- Corregido un cierre inesperado poco frecuente al cargar un mundo."},
    {"- Improved textures for small screens.",
     "- Улучшены текстуры для маленьких экранов.",
     "- Texturas melhoradas para telas pequenas.",
     "- Texturas mejoradas para pantallas pequeñas."},
    {"- Added translations into Russian, Portuguese and Spanish.",
     "- Добавлены переводы на русский, португальский и испанский.",
     "- Adicionadas traduções para russo, português e espanhol.",
     "- Añadidas traducciones al ruso, portugués y español."},
    {"- Reduced the file size by a third.",
     "- Размер файла уменьшен на треть.",
     "- O tamanho do arquivo foi reduzido em um terço.",
     "- El tamaño del archivo se ha reducido en un tercio."},
    {"- The pack now loads faster on older phones.",
     "- Пакет теперь быстрее загружается на старых телефонах.",
     "- O pacote agora carrega mais rápido em celulares antigos.",
     "- El paquete ahora carga más rápido en teléfonos antiguos."},
};

// Neighbouring literals are joined by the compiler, so each language here is one string written
// over two source lines. The space before the closing quote of the first line separates the
// sentences. The comma after the second line separates the languages: without it two languages
// would merge into one string, and the later ones would move up one slot.
constexpr Sentence kAboutAuthors = {
    "About the authors: we are a small team of builders who have been making content for this game for many years. "
    "Every pack is tested on several phones before it is published, and we read every message you send.",
    "Об авторах: мы — небольшая команда строителей, которая уже много лет делает контент для этой игры. "
    "Каждый пакет перед публикацией проверяется на нескольких телефонах, и мы читаем все ваши сообщения.",
    "Sobre os autores: somos uma pequena equipe de construtores que cria conteúdo para este jogo há muitos anos. "
    "Cada pacote é testado em vários celulares antes de ser publicado, e lemos todas as mensagens que vocês enviam.",
    "Sobre los autores: somos un pequeño equipo de constructores que lleva muchos años creando contenido para este juego. "
    "Cada paquete se prueba en varios teléfonos antes de publicarse, y leemos todos los mensajes que nos envías."};

// A long paragraph in one piece, with no line break inside, so any wrapping is left to whoever
// shows it. In UTF-8 a Cyrillic letter takes two bytes and an accented Latin one does too, so the
// Russian text is far longer in bytes than in characters. Lengths should not be compared or cut by
// bytes, as a cut could split a letter.
constexpr Sentence kCompatibility = {
    "Compatibility: the pack was tested on phones and tablets with two to eight gigabytes of memory. "
    "It works in survival and creative mode, in new and old worlds, and on servers that allow custom content.",
    "Совместимость: пакет проверен на телефонах и планшетах с памятью от двух до восьми гигабайт. "
    "Он работает в режимах выживания и творчества, в новых и старых мирах, а также на серверах, которые разрешают пользовательский контент.",
    "Compatibilidade: o pacote foi testado em celulares e tablets com dois a oito gigabytes de memória. "
    "Ele funciona nos modos sobrevivência e criativo, em mundos novos e antigos e em servidores que permitem conteúdo personalizado.",
    "Compatibilidad: el paquete se ha probado en teléfonos y tabletas con entre dos y ocho gigabytes de memoria. "
    "Funciona en los modos supervivencia y creativo, en mundos nuevos y antiguos, y en servidores que permiten contenido personalizado."};

// Rows are found by position: add-ons 0, worlds 1, skins 2, shaders 3, and this must match the
// numeric values of ContentKind. Inside a row the order is nouns, modifiers, exclusions, intros,
// features, closings and install step 3. The last three arrays all consist of Sentence, so the
// compiler would not notice if two were swapped, and lines with {name} would then turn up where
// features or closings belong. A new kind needs a complete row in the matching place.
const KindWords kKinds[] = {
    {kAddonNouns, kAddonModifiers, kAddonExcluded, kAddonIntros, kAddonFeatures, kAddonClosings,
     {"3. Create a world or edit one and turn the pack on in its settings.",
      "3. Создайте мир или измените существующий и включите пакет в его настройках.",
      "3. Crie um mundo ou edite um existente e ative o pacote nas configurações dele.",
      "3. Crea un mundo o edita uno existente y activa el paquete en sus ajustes."}},
    {kWorldNouns, kWorldModifiers, kWorldExcluded, kWorldIntros, kWorldFeatures, kWorldClosings,
     {"3. Find the new world at the top of your list of worlds.",
      "3. Новый мир появится в начале списка ваших миров.",
      "3. O novo mundo aparece no topo da sua lista de mundos.",
      "3. El mundo nuevo aparece al principio de tu lista de mundos."}},
    {kSkinNouns, kSkinModifiers, kSkinExcluded, kSkinIntros, kSkinFeatures, kSkinClosings,
     {"3. Open the dressing room and pick the new skin.",
      "3. Откройте гардеробную и выберите новый скин.",
      "3. Abra o provador e escolha a nova skin.",
      "3. Abre el vestidor y elige el nuevo aspecto."}},
    {kShaderNouns, kShaderModifiers, kShaderExcluded, kShaderIntros, kShaderFeatures, kShaderClosings,
     {"3. Open the settings, find the pack and move it to the active list.",
      "3. Откройте настройки, найдите набор и перенесите его в список активных.",
      "3. Abra as configurações, encontre o pacote e mova-o para a lista de ativos.",
      "3. Abre los ajustes, busca el paquete y muévelo a la lista de activos."}},
};

// clang-format on

}  // namespace

// The reference points into kKinds, which lives as long as the program, so a caller may keep it
// and need not copy the row. Every call with the same kind gives the same object.
const KindWords& WordLists::For(ContentKind kind) {
    // The enum value itself is the index, with no search and no range check. A kind with value 2
    // gives the skin row. The value has to be from 0 to 3, because reading past the four rows is
    // undefined behaviour, so a new enumerator must get its row in kKinds at the same time.
    return kKinds[static_cast<std::size_t>(kind)];
}

// Begins the install section, whose parts come from several places. In reading order they are this
// heading, InstallStepsBefore, the step in the row returned by For, and InstallStepAfter.
const Sentence& WordLists::InstallHeading() {
    return kInstallHeading;
}
// The array turns into a span that takes its length, 2, from the array type. Callers should go by
// the size of the span, so that an added row is picked up without a change to their code. The span
// owns nothing and stays valid because the array is static.
std::span<const Sentence> WordLists::InstallStepsBefore() {
    return kInstallStepsBefore;
}
// Returns a single sentence and not a span, since exactly one step follows the one that depends on
// the kind. Its text starts with "4.", so it is correct only after all three earlier steps.
const Sentence& WordLists::InstallStepAfter() {
    return kInstallStepAfter;
}
// Pairs with Tips, which returns only the lines and not their heading.
const Sentence& WordLists::TipsHeading() {
    return kTipsHeading;
}
// Gives all five tips in table order. The choice of how many to show, and which, is the caller's.
// One that picks at random has to avoid repeats itself, because the span only gives access to the
// rows.
std::span<const Sentence> WordLists::Tips() {
    return kTips;
}
// Pairs with News. A text that leaves out the news lines should leave out this heading too, since
// its colon announces a list.
const Sentence& WordLists::NewsHeading() {
    return kNewsHeading;
}
// The five lines arrive with their "- " prefix, and none refers to another, so any selection reads
// correctly. None of them names a kind of content either, so they need no matching with the row
// from For.
std::span<const Sentence> WordLists::News() {
    return kNews;
}
// Returns a finished paragraph with no {name} in it, so it can be used as it is, without the
// replacement that the intros need.
const Sentence& WordLists::AboutAuthors() {
    return kAboutAuthors;
}
// Like the text about the authors, this holds no placeholder and speaks only of "the pack", so it
// can follow the description of any kind. A caller picks one language from the returned sentence,
// and that should be the language used for the title and the rest of the text.
const Sentence& WordLists::Compatibility() {
    return kCompatibility;
}

}  // namespace tools::make_sample_bucket
