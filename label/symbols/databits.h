#pragma once
#include <cmath>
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

// Appends narrow and wide modules at one device resolution.
class ModuleWriter
{
public:
    ModuleWriter(TppDataBits &out, double barWidthInches, double wideBarRatio, double ppi)
        : m_out(out),
          m_narrow(roundEven(barWidthInches * ppi)),
          m_wide(roundEven(barWidthInches * ppi * wideBarRatio))
    {
    }

    int narrowPixels() const { return m_narrow; }
    int widePixels() const { return m_wide; }

    void narrow(char c) { m_out.append(static_cast<size_t>(m_narrow), c); }
    void wide(char c) { m_out.append(static_cast<size_t>(m_wide), c); }
    void pixels(char c, int count)
    {
        if (count > 0)
            m_out.append(static_cast<size_t>(count), c);
    }
    // Each character of the pattern is one narrow module.
    void pattern(std::string_view p)
    {
        for (char c : p)
            narrow(c);
    }

private:
    TppDataBits &m_out;
    int m_narrow;
    int m_wide;
};
