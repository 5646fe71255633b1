/*
 * Turns label markup into a flat list of styled runs in one pass from left to right. Parse cuts
 * the source at each '<'…'>' candidate, lets ParseTag classify what lies between, and keeps the
 * unclosed tags on a stack; a piece of text gets its style from that stack at the moment it is
 * appended. All runs go in through Append, which joins equal neighbours, so tags that change
 * nothing leave no seam. PlainText and Links read the finished runs, and the offsets from Links
 * count bytes of the string PlainText returns.
 */
#include "engine/render/rich_text.h"

#include <vector>

namespace engine::render {

namespace {

enum class TagKind { Bold, Color, Link };

// An entry in Parse's stack of unclosed tags. Only the field that belongs to kind can hold a
// value; a bold entry has neither colour nor link id.
struct OpenTag {
    TagKind kind;
    std::optional<math::Color> color;
    std::string linkId;
};

// What ParseTag understood. Parse tests isBreak first, because kind keeps its default and means
// nothing for a break; a closing tag carries only its kind.
struct Tag {
    bool isClosing = false;
    bool isBreak = false;
    TagKind kind = TagKind::Bold;
    std::optional<math::Color> color;
    std::string linkId;
};

// Strips spaces only: a tab or newline stays and makes a later name comparison fail. The result
// still points into the caller's buffer.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// A value after '=': quoted ("x" or 'x') or bare; nullopt when the quotes do not match.
std::optional<std::string> TagValue(std::string_view value) {
    value = Trimmed(value);
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
        // The size test refuses a lone quote, which would otherwise count as both its own opening
        // and closing mark.
        if (value.size() < 2 || value.back() != value.front()) {
            return std::nullopt;
        }
        return std::string(value.substr(1, value.size() - 2));
    }
    // A quote left in a bare value means an unmatched pair, as in a", and refuses the whole tag.
    if (value.find_first_of("\"'") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(value);
}

// Ignores ASCII case by lowering body alone, so name has to be passed in lower case. 'B' is 66,
// and 66 + 32 = 98 is 'b'.
bool IsNamed(std::string_view body, std::string_view name) {
    if (body.size() != name.size()) {
        return false;
    }
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i] >= 'A' && body[i] <= 'Z' ? static_cast<char>(body[i] + 32) : body[i];
        if (c != name[i]) {
            return false;
        }
    }
    return true;
}

// The tag in the text between '<' and '>', or nullopt when it is not one we know.
std::optional<Tag> ParseTag(std::string_view body) {
    Tag tag;
    // The slash must directly follow '<': "</ b >" closes bold, while "< /b>" falls through to the
    // opening tags and is refused for lack of '='.
    if (!body.empty() && body.front() == '/') {
        tag.isClosing = true;
        body = Trimmed(body.substr(1));
        if (IsNamed(body, "b")) {
            tag.kind = TagKind::Bold;
        } else if (IsNamed(body, "color")) {
            tag.kind = TagKind::Color;
        } else if (IsNamed(body, "link")) {
            tag.kind = TagKind::Link;
        } else {
            return std::nullopt;
        }
        return tag;
    }
    body = Trimmed(body);
    if (IsNamed(body, "b")) {
        tag.kind = TagKind::Bold;
        return tag;
    }
    if (IsNamed(body, "br") || IsNamed(body, "br/")) {
        tag.isBreak = true;
        return tag;
    }
    const size_t equals = body.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    // The split is at the first '=', so later ones belong to the value: <link=a=b> has the id
    // "a=b".
    const std::string_view name = Trimmed(body.substr(0, equals));
    const std::optional<std::string> value = TagValue(body.substr(equals + 1));
    if (!value) {
        return std::nullopt;
    }
    if (IsNamed(name, "color")) {
        // Colours by hex only: a name we cannot show as asked is better shown as text.
        if (value->empty() || value->front() != '#') {
            return std::nullopt;
        }
        tag.kind = TagKind::Color;
        tag.color = math::Color::TryFromHex(*value);
        if (!tag.color) {
            return std::nullopt;
        }
        return tag;
    }
    if (IsNamed(name, "link")) {
        tag.kind = TagKind::Link;
        // An empty id is accepted. Text under it looks like text outside a link, even when another
        // link is open around it, and Links passes over it.
        tag.linkId = *value;
        return tag;
    }
    return std::nullopt;
}

}  // namespace

RichText RichText::Plain(std::string_view source) {
    RichText result;
    result.Append(source, false, std::nullopt, std::string());
    return result;
}

RichText RichText::Parse(std::string_view source) {
    RichText result;
    std::vector<OpenTag> open;
    auto isBold = [&] {
        for (const OpenTag& tag : open) {
            if (tag.kind == TagKind::Bold) {
                return true;
            }
        }
        return false;
    };
    // The innermost open colour and link win.
    auto color = [&]() -> std::optional<math::Color> {
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->kind == TagKind::Color) {
                return it->color;
            }
        }
        return std::nullopt;
    };
    auto link = [&]() -> std::string {
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->kind == TagKind::Link) {
                return it->linkId;
            }
        }
        return {};
    };
    // Reads the stack when called, so the text before a tag must be appended before that tag is
    // pushed or erased.
    auto literal = [&](std::string_view text) { result.Append(text, isBold(), color(), link()); };

    size_t position = 0;
    while (position < source.size()) {
        const size_t start = source.find('<', position);
        if (start == std::string_view::npos) {
            literal(source.substr(position));
            break;
        }
        literal(source.substr(position, start - position));
        const size_t end = source.find('>', start + 1);
        // A '<' inside the candidate means the first one was text ("a < b <b>c</b>").
        const size_t nextOpen = source.find('<', start + 1);
        if (end == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < end)) {
            literal(source.substr(start, 1));
            // Steps over the '<' alone, so a real tag further on is still found. In "a < b
            // <b>c</b>" the first '<' is at 2, the next at 6 and the '>' at 8: the scan resumes at
            // 3.
            position = start + 1;
            continue;
        }
        const std::optional<Tag> tag = ParseTag(source.substr(start + 1, end - start - 1));
        bool isConsumed = false;
        if (tag && tag->isBreak) {
            literal("\n");
            isConsumed = true;
        } else if (tag && tag->isClosing) {
            // Close the innermost open tag of that kind; a stray closing tag stays as text.
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (it->kind == tag->kind) {
                    // A reverse iterator's base() lies one past its element, so
                    // std::next(it).base() is the forward iterator to the same tag. Erasing from
                    // the middle lets tags overlap: in "<b><color=#ff0000>x</b>y", y loses the
                    // bold and keeps the colour.
                    open.erase(std::next(it).base());
                    isConsumed = true;
                    break;
                }
            }
        } else if (tag) {
            open.push_back({tag->kind, tag->color, tag->linkId});
            isConsumed = true;
        }
        if (!isConsumed) {
            literal(source.substr(start, end - start + 1));
        }
        position = end + 1;
    }
    return result;
}

// Extends the last run when the style is equal and ignores empty text. These two checks uphold the
// rule that neighbouring runs differ and no run is empty.
void RichText::Append(std::string_view text, bool isBold, const std::optional<math::Color>& color,
                      const std::string& linkId) {
    if (text.empty()) {
        return;
    }
    if (!_runs.empty()) {
        RichTextRun& last = _runs.back();
        if (last.isBold == isBold && last.color == color && last.linkId == linkId) {
            last.text.append(text);
            return;
        }
    }
    _runs.push_back({std::string(text), isBold, color, linkId});
}

std::string RichText::PlainText() const {
    std::string text;
    for (const RichTextRun& run : _runs) {
        text += run.text;
    }
    return text;
}

// Walks the runs with a running byte offset. "<link=a>x<b>y</b></link>" has the runs x and y,
// whose ranges [0, 1) and [1, 2) join into [0, 2).
std::vector<RichTextLink> RichText::Links() const {
    std::vector<RichTextLink> links;
    size_t offset = 0;
    for (const RichTextRun& run : _runs) {
        const size_t end = offset + run.text.size();
        if (!run.linkId.empty()) {
            // One link split into runs by a style change inside it is still one range.
            if (!links.empty() && links.back().id == run.linkId && links.back().end == offset) {
                links.back().end = end;
            } else {
                links.push_back({run.linkId, offset, end});
            }
        }
        offset = end;
    }
    return links;
}

}  // namespace engine::render
