#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine::render {

// A piece of text with one style.
struct RichTextRun {
    std::string text;
    bool isBold = false;
    std::optional<math::Color> color;  // none: the label's own colour
    std::string linkId;                // empty: not inside a link

    bool operator==(const RichTextRun&) const = default;
};

// A link's identifier and its byte range [begin, end) in the plain text.
struct RichTextLink {
    std::string id;
    size_t begin = 0;
    size_t end = 0;

    bool operator==(const RichTextLink&) const = default;
};

// Rich text markup of labels: <b>…</b>, <color=#rrggbb>…</color> (also #rrggbbaa and quoted),
// <link="id">…</link> (also <link=id>), <br> for a line break. Tags nest. Anything that is not a
// well-formed known tag (unknown names, a missing '>', a bad colour, a closing tag with nothing
// open to close) stays in the text literally; an unclosed tag runs to the end of the text.
class RichText {
public:
    static RichText Parse(std::string_view source);
    // The text as it is, without looking for tags.
    static RichText Plain(std::string_view source);

    // Consecutive runs always differ in style; empty text gives no runs.
    const std::vector<RichTextRun>& Runs() const { return _runs; }
    std::string PlainText() const;
    std::vector<RichTextLink> Links() const;

private:
    void Append(std::string_view text, bool isBold, const std::optional<math::Color>& color,
                const std::string& linkId);

    std::vector<RichTextRun> _runs;
};

}  // namespace engine::render
