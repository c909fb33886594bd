#pragma once
#include <QColor>
#include <QtGlobal>

// An opaque RGB colour as the program stores it: three bytes, and the
// packed &hRRGGBB form used in settings files.
struct Color {
    quint8 Red = 0;
    quint8 Green = 0;
    quint8 Blue = 0;

    constexpr Color() = default;
    constexpr Color(quint8 r, quint8 g, quint8 b) : Red(r), Green(g), Blue(b) {}

    static constexpr Color RGB(int r, int g, int b) {
        return Color(static_cast<quint8>(r), static_cast<quint8>(g), static_cast<quint8>(b));
    }
    // Hue, saturation and value from 0 to 1, as the program's grey ramps use them.
    static Color HSV(double h, double s, double v) {
        auto clamp = [](double x) { return x < 0 ? 0.0 : (x > 1 ? 1.0 : x); };
        return FromQColor(QColor::fromHsvF(float(clamp(h)), float(clamp(s)), float(clamp(v))));
    }
    static constexpr Color FromInteger(quint32 rrggbb) {
        return Color((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
    }
    constexpr quint32 ToInteger() const {
        return (quint32(Red) << 16) | (quint32(Green) << 8) | quint32(Blue);
    }
    QColor ToQColor() const { return QColor(Red, Green, Blue); }
    static Color FromQColor(const QColor &c) { return RGB(c.red(), c.green(), c.blue()); }

    friend constexpr bool operator==(const Color &, const Color &) = default;
};
