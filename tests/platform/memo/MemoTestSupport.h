/*
 * Common ground for the memo tests: a tiny parser with predictable colours and a fixture that
 * joins a source to a shown view. The parser colours one line at a time and hands its comment
 * state on to the next, counting calls per line so that tests can see what was parsed again. The
 * fixture loads and reads text through the source, while View exists only between SetUp and
 * TearDown.
 */
#pragma once

#include "platform/memo/DCMemo.h"
#include "platform/memo/MemoParser.h"

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace memo_test {

// A small C-like parser: "/*" to "*/" is a comment over lines (state 1), "#" a comment to
// the line's end, "if" and "int" are keywords. Counts the lines it parsed.
class TTinyParser : public memo::TMemoParser {
public:
    enum : uint8_t { Text = 0, Comment = 1, Keyword = 2 };

    uint32_t ParseLine(const char* text, int32_t length, uint32_t state, uint8_t* colours) override
    {
        ++Parsed[LinePos()];
        for (int32_t i = 0; i < length;) {
            if (state == 1) {
                colours[i] = Comment;
                if (text[i] == '*' && i + 1 < length && text[i + 1] == '/') {
                    colours[i + 1] = Comment;
                    i += 2;
                    state = 0;
                } else {
                    ++i;
                }
            } else if (text[i] == '/' && i + 1 < length && text[i + 1] == '*') {
                colours[i] = colours[i + 1] = Comment;
                i += 2;
                state = 1;
            } else if (text[i] == '#') {
                std::fill(colours + i, colours + length, Comment);
                // The state is still 0 here, so a "#" comment ends with its line.
                break;
            } else if (IsKeywordAt(text, length, i, "int") || IsKeywordAt(text, length, i, "if")) {
                // The second letter tells "if" from "int", since one of the two is known to match.
                const int32_t n = text[i + 1] == 'f' ? 2 : 3;
                std::fill(colours + i, colours + i + n, Keyword);
                i += n;
            } else {
                colours[i++] = Text;
            }
        }
        return state;
    }

    graphics::TFont GetStyleFont(int32_t styleId) const override
    {
        graphics::TFont font;
        // ParseLine never writes style 12; it gives tests a look that differs from the parsed
        // styles.
        font.Color = styleId == Comment ? graphics::clGreen : styleId == Keyword ? graphics::clNavy
            : styleId == 12 ? graphics::clBlue : graphics::clBlack;
        font.Style = styleId == Keyword ? graphics::fsBold : styleId == 12 ? graphics::fsUnderline : 0;
        return font;
    }

    bool GetStyleBackground(int32_t styleId, graphics::TColor& colour) const override
    {
        colour = graphics::clWhite;
        return false;
    }

    void StylesChanged() { NotifyListeners(); }

    std::map<int32_t, int> Parsed;

private:
    static bool IsKeywordAt(const char* text, int32_t length, int32_t i, const char* word)
    {
        const int32_t n = int32_t(std::strlen(word));
        auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        // The length test comes first so that the comparison stays inside the line. The neighbours
        // must not be word characters: the "int" in "print" or "int_" is no keyword.
        return i + n <= length && std::equal(word, word + n, text + i) && (i == 0 || !isWord(text[i - 1]))
            && (i + n == length || !isWord(text[i + n]));
    }
};

// A view with its source, shown on the offscreen screen at a fixed size.
class MemoFixture : public ::testing::Test {
protected:
    // A fixture that overrides this must call it before using View, which is null until then.
    void SetUp() override
    {
        View = std::make_unique<memo::TDCMemo>();
        View->SetMemoSource(&Source);
        View->resize(600, 400);
        View->show();
        memo::SetInsertMode(true);
    }
    void TearDown() override
    {
        View.reset();
        // The insert mode is shared beyond this view, so a test that switched it must not pass it
        // on.
        memo::SetInsertMode(true);
    }
    void Load(const std::string& text)
    {
        Source.LoadFromBytes(text);
    }
    std::string Text() const { return Source.SaveToBytes(); }

    memo::TMemoSource Source;
    std::unique_ptr<memo::TDCMemo> View;
};

} // namespace memo_test
