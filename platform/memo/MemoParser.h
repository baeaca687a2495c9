#pragma once

#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The editor control's parser interface: the control hands a parser one line at a time
// with the state in which the previous line ended, and asks it for the look of each style.
namespace memo {

class TMemoParser;

// A line of a block of text: where it starts in the block, its length without the line
// break, and whether a NUL byte may lie in it.
struct TLineSpan {
    size_t Start = 0;
    size_t Length = 0;
    bool HasNul = false;
};

// Told after every style resolution; the control then parses all lines again from the
// first line, starting with state 0.
class TMemoParserListener {
public:
    virtual void ParserStylesChanged(TMemoParser* parser) = 0;
    // The parser is being destroyed; it must not be used any more.
    virtual void ParserDestroyed(TMemoParser* parser) {}

protected:
    ~TMemoParserListener() = default;
};

class TMemoParser {
public:
    virtual ~TMemoParser()
    {
        const std::vector<TMemoParserListener*> listeners = FListeners;
        for (TMemoParserListener* listener : listeners)
            listener->ParserDestroyed(this);
    }

    // The index of the line about to be parsed.
    virtual void SetLinePos(int32_t line) { FLinePos = line; }
    int32_t LinePos() const { return FLinePos; }

    // Cuts text[0..length) into tokens, writes one style identifier into every byte of
    // colours[0..length) and answers the state in which the line ends. The result
    // depends only on the text, the start state and the parser's tables.
    virtual uint32_t ParseLine(const char* text, int32_t length, uint32_t startState,
                               uint8_t* colours) = 0;
    // As ParseLine, but writes slotOf[id] into cells for each style identifier id, and the
    // identifiers themselves into ids unless it is null. A caller that has read the text and
    // seen no NUL byte in it passes mayHoldNul false: a parser that reads a text up to a NUL
    // is spared the search.
    virtual uint32_t ParseLineToSlots(const char* text, int32_t length, uint32_t startState,
                                      const std::array<uint8_t, 256>& slotOf, uint8_t* cells, uint8_t* ids,
                                      bool mayHoldNul)
    {
        const uint32_t end = ParseLine(text, length, startState, cells);
        for (int32_t i = 0; i < length; ++i) {
            if (ids)
                ids[i] = cells[i];
            cells[i] = slotOf[cells[i]];
        }
        return end;
    }

    // Parses lines[0..count) of text in order as ParseLineToSlots without ids, line i
    // (line firstLine + i of the control) starting in the state in which line i - 1 ended
    // and the first in startState; the cells of a line go to cells at the line's start.
    // Writes the end state of line i into endStates[i] unless endStates is null, and
    // answers the last one.
    virtual uint32_t ParseLinesToSlots(const char* text, const TLineSpan* lines, size_t count, int32_t firstLine,
                                       uint32_t startState, const std::array<uint8_t, 256>& slotOf, uint8_t* cells,
                                       uint32_t* endStates)
    {
        uint32_t state = startState;
        for (size_t i = 0; i < count; ++i) {
            const TLineSpan& line = lines[i];
            SetLinePos(firstLine + int32_t(i));
            state = ParseLineToSlots(text + line.Start, int32_t(line.Length), state, slotOf, cells + line.Start,
                                     nullptr, line.HasNul);
            if (endStates)
                endStates[i] = state;
        }
        return state;
    }

    // The effective font and background of a style; an identifier below 0 or without a
    // style gives the whitespace style's.
    virtual graphics::TFont GetStyleFont(int32_t styleId) const = 0;
    virtual bool GetStyleBackground(int32_t styleId, graphics::TColor& colour) const = 0;

    void AddListener(TMemoParserListener* listener)
    {
        if (std::find(FListeners.begin(), FListeners.end(), listener) == FListeners.end())
            FListeners.push_back(listener);
    }
    void RemoveListener(TMemoParserListener* listener)
    {
        FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), listener), FListeners.end());
    }

protected:
    void NotifyListeners()
    {
        const std::vector<TMemoParserListener*> listeners = FListeners;  // a listener may detach
        for (TMemoParserListener* listener : listeners)
            listener->ParserStylesChanged(this);
    }

private:
    int32_t FLinePos = 0;
    std::vector<TMemoParserListener*> FListeners;
};

} // namespace memo
