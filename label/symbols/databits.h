#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The module string: one character per device pixel column across the
// symbol, in drawing order. "1" bar, "0" space; POSTNET "2" full bar,
// "1" half bar. Rebuilt at the target resolution for every measurement
// and drawing, so a 600 dpi printer gets exact whole-pixel modules.
using TppDataBits = std::string;

// Every pixel count of the symbols rounds halves to the even neighbour.
inline int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Appends narrow and wide modules at one device resolution. Pixels are
// written through a pointer into room made ahead; the string is cut to what
// was written when the writer goes, so an encoder reads it only afterwards.
class ModuleWriter
{
public:
    ModuleWriter(TppDataBits &out, double barWidthInches, double wideBarRatio, double ppi)
        : m_out(out),
          m_used(out.size()),
          m_narrow(std::max(0, roundEven(barWidthInches * ppi))),
          m_wide(std::max(0, roundEven(barWidthInches * ppi * wideBarRatio)))
    {
    }
    ~ModuleWriter() { m_out.resize(m_used); }
    ModuleWriter(const ModuleWriter &) = delete;
    ModuleWriter &operator=(const ModuleWriter &) = delete;

    int narrowPixels() const { return m_narrow; }
    int widePixels() const { return m_wide; }
    // Room for this many more narrow modules, made at once.
    void reserveModules(size_t modules) { room(modules * static_cast<size_t>(m_narrow) + kSlack); }
    void reservePixels(size_t pixels) { room(pixels + kSlack); }

    void narrow(char c) { pixels(c, m_narrow); }
    void wide(char c) { pixels(c, m_wide); }
    // Written sixteen at a time, the stores running into the slack made
    // ahead: module widths are a few pixels, and a call or a loop per run
    // costs more than the pixels themselves.
    void pixels(char c, int count)
    {
        if (count <= 0)
            return;
        room(static_cast<size_t>(count) + kSlack);
        fill(m_out.data() + m_used, c, static_cast<size_t>(count));
        m_used += static_cast<size_t>(count);
    }
    // Each character of the pattern is one narrow module.
    void pattern(std::string_view p)
    {
        const size_t n = static_cast<size_t>(m_narrow);
        if (n == 0)
            return;
        room(p.size() * n + kSlack);
        char *out = m_out.data() + m_used;
        for (char c : p) {
            fill(out, c, n);
            out += n;
        }
        m_used += p.size() * n;
    }
    // Elements alternating bar and space, starting with a bar ("1" marks a
    // wide element, anything else a narrow one), then `space` pixels of
    // space. Room is checked once, for the widest the elements can be.
    void elements(std::string_view wideMarks, int space = 0)
    {
        const size_t widest = static_cast<size_t>(std::max(m_narrow, m_wide));
        const size_t after = static_cast<size_t>(std::max(0, space));
        room(wideMarks.size() * widest + after + kSlack);
        char *out = m_out.data() + m_used;
        for (size_t k = 0; k < wideMarks.size(); ++k) {
            // A count of 0 writes only into the slack, which the next run covers.
            const size_t count = static_cast<size_t>(wideMarks[k] == '1' ? m_wide : m_narrow);
            fill(out, k % 2 == 0 ? '1' : '0', count);
            out += count;
        }
        if (after > 0) {
            fill(out, '0', after);
            out += after;
        }
        m_used = static_cast<size_t>(out - m_out.data());
    }

private:
    static constexpr size_t kSlack = 16;
    static void fill(char *out, char c, size_t count)
    {
        const std::uint64_t eight = 0x0101010101010101ull * static_cast<unsigned char>(c);
        std::memcpy(out, &eight, 8);
        std::memcpy(out + 8, &eight, 8);
        for (size_t k = 16; k < count; k += 8)
            std::memcpy(out + k, &eight, 8);
    }
    void room(size_t more)
    {
        if (m_used + more > m_out.size())
            m_out.resize(std::max(m_used + more, 2 * m_out.size()));
    }

    TppDataBits &m_out;
    size_t m_used;
    int m_narrow;
    int m_wide;
};
