// Fuzz input read as the numbers a skin gives the graphics layer: mostly
// small ones, now and then the values at the edges of the int range.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/afx/Geometry.h"

namespace zufuzz {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // 0 once the bytes are used up.
    std::uint8_t Byte();
    std::uint16_t U16();
    std::uint32_t U32();
    // -64..159 for most bytes; the rest pick INT_MIN, INT_MAX, powers of
    // two, and sizes either side of what a painter keeps or a bitmap holds.
    int Number();
    CPoint Point() { return CPoint(Number(), Number()); }
    CSize Size() { return CSize(Number(), Number()); }
    CRect Rect() { return CRect(Number(), Number(), Number(), Number()); }

    std::size_t Left() const { return m_size - m_at; }
    const std::uint8_t* Here() const { return m_data + m_at; }
    void Skip(std::size_t n) { m_at += n < Left() ? n : Left(); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

}  // namespace zufuzz
