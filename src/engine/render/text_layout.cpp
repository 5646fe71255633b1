/*
 * Turns text into placed lines of styled runs, in box coordinates with y up. Build parses the
 * markup, opens the faces, cuts the text into tokens, lets LineFiller distribute them over lines,
 * then merges pieces into runs and aligns them. PreferredSize and FitFontSize call Build with
 * another box or size and read its result, so measuring and drawing share the same wrapping rules.
 * Each measured width is a whole number of pixels, so a sum of pieces can differ from the width of
 * the joined text; line filling allows for that.
 */
#include "engine/render/text_layout.h"

// Sections: tokens (words, spaces, breaks) · line filling and word splitting · placement ·
// queries (preferred size, fitting font size, link at a point).

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/render/font_cache.h"

namespace engine::render {

namespace {

enum class TokenKind { Word, Space, Break };

// A stretch of one kind within one run; run indexes RichText::Runs(). A word whose style changes
// midway is several Word tokens in a row.
struct Token {
    TokenKind kind;
    size_t run;
    std::string text;
};

// Part of a token or all of it, with its width measured alone in the face of its run.
struct LinePiece {
    size_t run;
    std::string text;
    float width;
};

// bold may be null, and bold text is then measured with the regular face. regular must not be null
// when For is called, which Build ensures by returning early.
struct Faces {
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;

    const Font& For(bool isBold) const { return isBold && bold ? *bold : *regular; }
};

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so a cut before one
// would break the character.
bool IsContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Combining accents (U+0300–U+036F) stay with the letter before them.
bool StartsWithCombiningMark(std::string_view text, size_t at) {
    if (at + 1 >= text.size()) {
        return false;
    }
    const auto first = static_cast<unsigned char>(text[at]);
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // CC 80 to CC BF encode U+0300 to U+033F, and CD 80 to CD AF encode U+0340 to U+036F; CD B0 is
    // already U+0370, hence the upper limit on the second byte.
    return (first == 0xCC && second >= 0x80) || (first == 0xCD && second < 0xB0);
}

// Byte offsets where a line may be cut inside a word: between characters.
std::vector<size_t> CutPoints(std::string_view text) {
    // For "aé", the bytes 61 C3 A9, the result is 1 and 3: offset 2 lies inside the é. The end of
    // the text is added last, so the list is never empty and its last entry stands for the whole
    // text.
    std::vector<size_t> cuts;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!IsContinuationByte(static_cast<unsigned char>(text[i])) &&
            !StartsWithCombiningMark(text, i)) {
            cuts.push_back(i);
        }
    }
    cuts.push_back(text.size());
    return cuts;
}

std::vector<Token> Tokenize(const RichText& rich) {
    std::vector<Token> tokens;
    auto add = [&](TokenKind kind, size_t run, std::string_view text) {
        // Breaks are never merged, so two newlines in a row stay two tokens and leave a blank line
        // between them.
        if (kind != TokenKind::Break && !tokens.empty() && tokens.back().kind == kind &&
            tokens.back().run == run) {
            tokens.back().text.append(text);
        } else {
            tokens.push_back({kind, run, std::string(text)});
        }
    };
    const auto& runs = rich.Runs();
    for (size_t run = 0; run < runs.size(); ++run) {
        const std::string& text = runs[run].text;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\r' || c == '\n') {
                // A CR directly followed by LF counts as one break, not two.
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;
                }
                add(TokenKind::Break, run, "");
            } else if (c == ' ') {
                add(TokenKind::Space, run, " ");
            } else if (c == '\t') {
                add(TokenKind::Space, run, "    ");
            } else {
                // Single bytes are enough here: those of a multi-byte character follow each other
                // in the same run, so add joins them again.
                add(TokenKind::Word, run, std::string_view(&text[i], 1));
            }
        }
    }
    return tokens;
}

// Fills lines from tokens. Works on whole words (consecutive word tokens, which may span runs).
class LineFiller {
public:
    // There is a line from the start, so _lines.back() is valid throughout. The text and faces are
    // held by reference and must outlive the filler.
    LineFiller(const RichText& rich, const Faces& faces, float maxWidth)
        : _rich(rich), _faces(faces), _maxWidth(maxWidth) {
        _lines.emplace_back();
    }

    // Collects Word tokens until a space or break ends the word, so "ab<b>cd</b>" is placed as one
    // unit. Spaces are held back until the next word shows whether they fall inside a line or at
    // its end. The lines are moved out, so a filler serves for one call.
    std::vector<std::vector<LinePiece>> Fill(const std::vector<Token>& tokens) {
        std::vector<const Token*> word;
        for (const Token& token : tokens) {
            if (token.kind == TokenKind::Word) {
                word.push_back(&token);
                continue;
            }
            PlaceWord(word);
            word.clear();
            if (token.kind == TokenKind::Space) {
                _pendingSpaces.push_back({token.run, token.text, Measure(token.run, token.text)});
            } else {
                // Spaces before a break are dropped, so they don't widen the line and shift its
                // alignment.
                _pendingSpaces.clear();
                NewLine(true);
            }
        }
        // The last word has no token after it to trigger its placement. Spaces at the very end of
        // the text stay pending and reach no line.
        PlaceWord(word);
        return std::move(_lines);
    }

private:
    float Measure(size_t run, std::string_view text) const {
        return static_cast<float>(_faces.For(_rich.Runs()[run].isBold).MeasureWidth(text));
    }

    void NewLine(bool isParagraph) {
        _lines.emplace_back();
        _lineWidth = 0;
        // Set only after an explicit break: spaces at the start of a paragraph are indentation and
        // kept, while those at the start of a wrapped line are dropped.
        _isParagraphStart = isParagraph;
    }

    void Emit(LinePiece piece) {
        _lineWidth += piece.width;
        _lines.back().push_back(std::move(piece));
    }

    // Whether the line with the pending spaces and these pieces is within the width as it will
    // be drawn: each run's text measured at once, not piece by piece (every measure rounds to a
    // whole pixel, so a line of many pieces may add up narrower than it is drawn). Measured only
    // when the pieces' sum comes within that rounding of the width.
    bool FitsAsDrawn(const std::vector<LinePiece>& pieces) const {
        const std::vector<LinePiece>& line = _lines.back();
        const size_t count = line.size() + _pendingSpaces.size() + pieces.size();
        // One spare pixel per piece covers the rounding. With a width of 100, three pieces adding
        // up to 96 pass at once (96 + 3 = 99), while a sum of 98 needs the exact measure below. An
        // infinite width always passes here.
        if (_lineWidth + PendingWidth() + WidthOf(pieces) + static_cast<float>(count) <=
            _maxWidth) {
            return true;
        }
        float width = 0;
        // An index no run has, so the first piece starts a new stretch; the check for empty text
        // keeps it from being measured.
        size_t run = std::numeric_limits<size_t>::max();
        std::string text;
        auto add = [&](const LinePiece& piece) {
            if (piece.run != run && !text.empty()) {
                width += Measure(run, text);
                text.clear();
            }
            run = piece.run;
            text += piece.text;
        };
        for (const LinePiece& piece : line) {
            add(piece);
        }
        for (const LinePiece& piece : _pendingSpaces) {
            add(piece);
        }
        for (const LinePiece& piece : pieces) {
            add(piece);
        }
        if (!text.empty()) {
            width += Measure(run, text);
        }
        return width <= _maxWidth;
    }

    static float WidthOf(const std::vector<LinePiece>& pieces) {
        float width = 0;
        for (const LinePiece& piece : pieces) {
            width += piece.width;
        }
        return width;
    }

    float PendingWidth() const {
        float width = 0;
        for (const LinePiece& space : _pendingSpaces) {
            width += space.width;
        }
        return width;
    }

    // A word ends up in one of three ways: on the current line after its pending spaces, whole on
    // an empty line, or split when it is wider than a line.
    void PlaceWord(const std::vector<const Token*>& word) {
        // Happens between two space tokens of different runs, for example. The pending spaces must
        // survive it, as the next word still needs them.
        if (word.empty()) {
            return;
        }
        std::vector<LinePiece> pieces;
        float wordWidth = 0;
        for (const Token* token : word) {
            pieces.push_back({token->run, token->text, Measure(token->run, token->text)});
            wordWidth += pieces.back().width;
        }
        const bool isLineEmpty = _lines.back().empty();
        if (!isLineEmpty || _isParagraphStart) {
            // Spaces between words, or indentation at the start of a paragraph.
            if (_lineWidth + PendingWidth() + wordWidth <= _maxWidth && FitsAsDrawn(pieces)) {
                for (LinePiece& space : _pendingSpaces) {
                    Emit(std::move(space));
                }
                _pendingSpaces.clear();
                for (LinePiece& piece : pieces) {
                    Emit(std::move(piece));
                }
                _isParagraphStart = false;
                return;
            }
            // An empty line is reused rather than left blank. With a width of 100, an indentation
            // of 20 and a word of 90, the word stays on the first line and loses its indentation.
            if (!isLineEmpty) {
                NewLine(false);
            }
        }
        // Spaces where a line was broken take no room.
        _pendingSpaces.clear();
        _isParagraphStart = false;
        if (wordWidth <= _maxWidth) {
            for (LinePiece& piece : pieces) {
                Emit(std::move(piece));
            }
            return;
        }
        // Later pieces of the word continue on the line where the previous piece ended, so a style
        // change alone doesn't break the line.
        for (LinePiece& piece : pieces) {
            SplitPiece(std::move(piece));
        }
    }

    // A word wider than the line: cut between characters, at least one character per line.
    void SplitPiece(LinePiece piece) {
        while (!piece.text.empty()) {
            // What an earlier piece of the same word has left of the line, possibly too little for
            // one character.
            const float room = _maxWidth - _lineWidth;
            if (piece.width <= room) {
                Emit(std::move(piece));
                return;
            }
            const std::vector<size_t> cuts = CutPoints(piece.text);
            // The longest prefix that fits; widths grow with length, so search.
            size_t low = 0;
            // Finds how many cut points fit. With a width of 100 and five one-byte characters of
            // 30 each, the search tries 3 (90, fits), 5 (150) and 4 (120), and ends with low = 3:
            // three characters go on this line and two on the next.
            size_t high = cuts.size();
            while (low < high) {
                const size_t middle = (low + high) / 2;
                if (Measure(piece.run, std::string_view(piece.text).substr(0, cuts[middle])) <=
                    room) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            size_t cut = low == 0 ? 0 : cuts[low - 1];
            // Nothing fits. A line that already has text is closed and the piece tried again on an
            // empty one; on an empty line one character is taken regardless, otherwise the loop
            // would never end.
            if (cut == 0) {
                if (!_lines.back().empty()) {
                    NewLine(false);
                    continue;
                }
                cut = cuts.front();
            }
            std::string head = piece.text.substr(0, cut);
            const float headWidth = Measure(piece.run, head);
            Emit({piece.run, std::move(head), headWidth});
            piece.text.erase(0, cut);
            if (piece.text.empty()) {
                return;  // a lone character wider than the line: it had the line to itself
            }
            // Measured afresh rather than subtracted, because of the rounding of each measure.
            piece.width = Measure(piece.run, piece.text);
            NewLine(false);
        }
    }

    const RichText& _rich;
    const Faces& _faces;
    // Infinite when lines are not limited; then only explicit breaks start a new line.
    float _maxWidth;
    std::vector<std::vector<LinePiece>> _lines;
    // Spaces met since the last placed word, not yet part of any line nor of _lineWidth.
    std::vector<LinePiece> _pendingSpaces;
    // Sum of the piece widths on the last line; Emit and NewLine keep it in step with _lines.
    float _lineWidth = 0;
    bool _isParagraphStart = true;
};

// The bold face is opened only for text that has bold in it (fitting a size tries many sizes).
Faces FacesFor(const TextSettings& settings, const RichText& rich) {
    // Faces are opened at whole sizes: 12.4 becomes 12 and 12.5 becomes 13, with 1 as the least.
    const int size = std::max(1, static_cast<int>(std::lround(settings.fontSize)));
    const bool hasBold = std::any_of(rich.Runs().begin(), rich.Runs().end(),
                                     [](const RichTextRun& run) { return run.isBold; });
    return {FontCache::Get(settings.fontPath, size, false),
            hasBold ? FontCache::Get(settings.fontPath, size, true) : nullptr};
}

}  // namespace

// Empty text, or a regular face that can't be had, gives a layout that knows its box but has no
// lines.
TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings,
                             math::Vector2 box) {
    TextLayout layout;
    layout._box = box;
    if (text.empty()) {
        return layout;
    }
    const RichText rich = settings.isRichText ? RichText::Parse(text) : RichText::Plain(text);
    const Faces faces = FacesFor(settings, rich);
    if (faces.regular == nullptr) {
        return layout;
    }
    // A box without width means no limit, which PreferredSize relies on for its unwrapped measure.
    const bool isLimited = settings.isWrapping && box.x > 0;
    const float maxWidth = isLimited ? box.x : std::numeric_limits<float>::infinity();
    const std::vector<std::vector<LinePiece>> filled =
        LineFiller(rich, faces, maxWidth).Fill(Tokenize(rich));

    const Font& regular = *faces.regular;
    const float advance = static_cast<float>(regular.LineSkip()) * settings.lineSpacing;
    const float faceHeight = static_cast<float>(regular.Height());
    // The last line counts with its face height only, the others with the full advance: three
    // lines of height 20 and advance 24 make 20 + 48 = 68. The filler returns at least one line,
    // so the subtraction can't wrap around.
    const float contentHeight = faceHeight + advance * static_cast<float>(filled.size() - 1);

    // Merge neighbouring pieces of one run and measure each merged run as it will be drawn.
    float widest = 0;
    for (const auto& pieces : filled) {
        TextLine line;
        float x = 0;
        for (const LinePiece& piece : pieces) {
            const RichTextRun& style = rich.Runs()[piece.run];
            // The label's own colour is used as it is; only colours from the markup go through the
            // map, when there is one.
            const math::Color color = !style.color ? settings.color
                                                   : (settings.markupColorMap != nullptr
                                                          ? settings.markupColorMap(*style.color)
                                                          : *style.color);
            // Compares the resulting look, not the run index, so two runs whose markup colours map
            // to the same colour also become one.
            if (!line.runs.empty() && line.runs.back().text.size() > 0 &&
                rich.Runs()[piece.run].isBold == line.runs.back().isBold &&
                line.runs.back().linkId == style.linkId && line.runs.back().color == color) {
                line.runs.back().text += piece.text;
            } else {
                GlyphRun run;
                run.text = piece.text;
                run.isBold = style.isBold;
                run.color = color;
                run.linkId = style.linkId;
                line.runs.push_back(std::move(run));
            }
        }
        // Only x and width are final up to the line's offset; y and height stay 0 until placement.
        // Measuring the merged text keeps the next run's start in line with what is drawn.
        for (GlyphRun& run : line.runs) {
            const float width = static_cast<float>(faces.For(run.isBold).MeasureWidth(run.text));
            run.rect = math::Rect(x, 0, width, 0);
            x += width;
        }
        line.rect = math::Rect(0, 0, x, faceHeight);
        widest = std::max(widest, x);
        layout._lines.push_back(std::move(line));
    }
    layout._contentSize = {widest, contentHeight};

    // Placement in the box: lines from the top, aligned.
    const float boxWidth = box.x > 0 ? box.x : widest;
    float top = box.y;
    if (settings.verticalAlignment == VerticalAlignment::Middle) {
        // Centres the block: a box of 100 with content of 68 puts the top at 84 and the bottom at
        // 16. Content taller than the box sticks out equally at both ends.
        top = box.y * 0.5f + contentHeight * 0.5f;
    } else if (settings.verticalAlignment == VerticalAlignment::Bottom) {
        // Puts the bottom of the last line at 0: for three lines, 68 - 2 × 24 - 20 = 0.
        top = contentHeight;
    }
    bool hasInk = false;
    math::Vector2 low;
    math::Vector2 high;
    for (size_t index = 0; index < layout._lines.size(); ++index) {
        TextLine& line = layout._lines[index];
        const float lineTop = top - advance * static_cast<float>(index);
        float offset = 0;
        if (settings.horizontalAlignment == HorizontalAlignment::Center) {
            offset = (boxWidth - line.rect.width) * 0.5f;
        } else if (settings.horizontalAlignment == HorizontalAlignment::Right) {
            offset = boxWidth - line.rect.width;
        }
        line.rect = math::Rect(offset, lineTop - faceHeight, line.rect.width, faceHeight);
        // Regular and bold share this baseline. Each run's top is then found from its own face's
        // ascent, so faces of different heights still line up in one row.
        const float baseline = lineTop - static_cast<float>(regular.Ascent());
        for (GlyphRun& run : line.runs) {
            const Font& face = faces.For(run.isBold);
            const float runTop = baseline + static_cast<float>(face.Ascent());
            run.rect = math::Rect(run.rect.x + offset, runTop - static_cast<float>(face.Height()),
                                  run.rect.width, static_cast<float>(face.Height()));
            run.baseline = baseline;
            // Runs without width don't stretch the bounds.
            if (run.rect.width <= 0) {
                continue;
            }
            // The first visible run sets both corners; starting from a default point could pull
            // the bounds towards a place without text.
            low = hasInk ? math::Vector2::Min(low, run.rect.Min()) : run.rect.Min();
            high = hasInk ? math::Vector2::Max(high, run.rect.Max()) : run.rect.Max();
            hasInk = true;
        }
    }
    layout._bounds = hasInk ? math::Rect::FromMinMax(low, high) : math::Rect();
    return layout;
}

math::Vector2 TextLayout::PreferredSize(std::string_view text, const TextSettings& settings,
                                        float width) {
    // A height of 0 is harmless: it moves the lines but doesn't enter the content size. The
    // minimum below matters when a single character is wider than the given width.
    const math::Vector2 content = Build(text, settings, {width, 0}).ContentSize();
    return {width > 0 ? std::min(content.x, width) : content.x, content.y};
}

// Tries whole sizes only: limits of 10.5 and 14.9 give 11 to 14. If the maximum falls below the
// minimum, the minimum wins.
float TextLayout::FitFontSize(std::string_view text, const TextSettings& settings,
                              math::Vector2 box, float minSize, float maxSize) {
    int low = std::max(1, static_cast<int>(std::ceil(minSize)));
    int high = std::max(low, static_cast<int>(std::floor(maxSize)));
    auto fits = [&](int size) {
        TextSettings trial = settings;
        trial.fontSize = static_cast<float>(size);
        const TextLayout layout = Build(text, trial, box);
        if (layout.ContentSize().y > box.y) {
            return false;
        }
        // Height alone isn't enough: without wrapping a line can run past the box, and with
        // wrapping a single wide character still can.
        return std::all_of(layout.Lines().begin(), layout.Lines().end(),
                           [&](const TextLine& line) { return line.rect.width <= box.x; });
    };
    // Most labels fit at their largest size: one layout settles them. Each size tried opens a
    // font and measures every glyph afresh, so the probes are what this costs.
    if (fits(high)) {
        return static_cast<float>(high);
    }
    // When even the smallest size doesn't fit it is returned all the same, so the text may
    // overflow.
    if (low == high || !fits(low)) {
        return static_cast<float>(low);
    }
    // Largest size that fits: low always fits, high is beyond it.
    --high;
    while (low < high) {
        // Rounds up so that low = middle makes progress: for 11 and 12 it tries 12, whereas
        // rounding down would try 11 again and again. The search counts on a size not fitting once
        // a smaller one doesn't.
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return static_cast<float>(low);
}

// The point is in the same coordinates as the run rectangles, relative to the box with y up. The
// first matching run wins, and an empty string means there is no link there.
std::string TextLayout::LinkAt(math::Vector2 point) const {
    for (const TextLine& line : _lines) {
        for (const GlyphRun& run : line.runs) {
            if (!run.linkId.empty() && run.rect.Contains(point)) {
                return run.linkId;
            }
        }
    }
    return {};
}

// One entry per laid-out line, blank lines included, so indices match Lines(). Spaces dropped at
// line ends are absent.
std::vector<std::string> TextLayout::LineTexts() const {
    std::vector<std::string> texts;
    for (const TextLine& line : _lines) {
        std::string text;
        for (const GlyphRun& run : line.runs) {
            text += run.text;
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace engine::render
