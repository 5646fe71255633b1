/*
 * Keeps the page's sample wording in four parallel compile-time tables, so one language index
 * picks the name, flag, short sample and long paragraph that belong together. Index 1, for
 * example, is Russian in all four. Reorder one table and the others must follow.
 */
#pragma once

#include <array>
#include <string_view>

namespace tools::engine_gallery {

// The gallery's sample texts in English, Russian, Portuguese and Spanish, in dropdown order.
struct GalleryTexts {
    // The size is fixed at 4, so a row left out would still compile and leave an empty view at the
    // end.
    static constexpr std::array<std::string_view, 4> LanguageNames = {"English", "Русский",
                                                                      "Português", "Español"};
    static constexpr std::array<std::string_view, 4> FlagSprites = {"flag_uk", "flag_russia",
                                                                    "flag_portugal", "flag_spain"};
    static constexpr std::array<std::string_view, 4> Samples = {
        "Hello! Downloading…", "Привет! Загрузка…", "Olá! Configurações", "¡Hola! ¿Descargar?"};
    // Each paragraph holds one link with the id "about", the same in all four languages, so code
    // that receives the id need not know which language is shown.
    static constexpr std::array<std::string_view, 4> LongTexts = {
        "This paragraph wraps to the width of the page in every language. Long words such as "
        "incomprehensibilities break where they must. Tap <link=\"about\"><color=#6fa0ff>this "
        "link</color></link> to see the hit-test answer below.",
        "Этот абзац переносится по ширине страницы на любом языке. Длинные слова вроде "
        "достопримечательностей переносятся там, где нужно. Нажмите <link=\"about\"><color="
        "#6fa0ff>эту ссылку</color></link>, и ниже появится ответ.",
        "Este parágrafo quebra na largura da página em qualquer idioma. Palavras longas como "
        "inconstitucionalissimamente quebram onde precisam. Toque <link=\"about\"><color="
        "#6fa0ff>neste link</color></link> para ver a resposta abaixo.",
        "Este párrafo se ajusta al ancho de la página en cualquier idioma. Palabras largas como "
        "electroencefalografista se cortan donde hace falta. Toca <link=\"about\"><color="
        "#6fa0ff>este enlace</color></link> para ver la respuesta abajo.",
    };
};

}  // namespace tools::engine_gallery
