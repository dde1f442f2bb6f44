// Conversion between RGB and hue, saturation and value, with values worked out by hand.
#include "foundation/Colour.h"

#include <gtest/gtest.h>
#include <cstdio>

#include <cstdint>

namespace colour_test {

namespace
{

struct RGB { int r, g, b; };
struct HSV { int h, s, v; };

HSV ToHsv(RGB c)
{
    uint16_t h = 0, s = 0, v = 0;
    RgbToHsv(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), h, s, v);
    return {h, s, v};
}

RGB ToRgb(HSV c, RGB before = {0, 0, 0})
{
    uint8_t r = static_cast<uint8_t>(before.r), g = static_cast<uint8_t>(before.g), b = static_cast<uint8_t>(before.b);
    HsvToRgb(static_cast<uint16_t>(c.h), static_cast<uint16_t>(c.s), static_cast<uint16_t>(c.v), r, g, b);
    return {r, g, b};
}

std::string Text(RGB c)
{
    char sz[48];
    std::snprintf(sz, sizeof(sz), "(%d,%d,%d)", c.r, c.g, c.b);
    return sz;
}

std::string Text(HSV c)
{
    char sz[48];
    std::snprintf(sz, sizeof(sz), "h%d s%d v%d", c.h, c.s, c.v);
    return sz;
}

TEST(Colour, RgbToHsvWorkedValues)
{
    struct CASE { RGB rgb; HSV hsv; };
    const CASE cases[] = {
        {{255, 0, 0}, {0, 255, 255}},
        {{0, 255, 0}, {120, 255, 255}},
        {{0, 0, 255}, {240, 255, 255}},
        {{255, 255, 0}, {60, 255, 255}},      // red is the largest: (255 - 0) / 255 = 1
        {{0, 255, 255}, {180, 255, 255}},     // green and blue tie: green's formula, 2 + 1
        {{255, 0, 255}, {300, 255, 255}},     // -1 sixth, -60 + 360
        {{255, 128, 0}, {30, 255, 255}},      // 60 * 128 / 255 = 30.1
        {{200, 100, 50}, {20, 191, 200}},     // D 150: 60 * 50 / 150 = 20; 150 * 255 / 200 = 191.25
        {{10, 20, 30}, {210, 170, 30}},       // blue: 4 + (10 - 20) / 20 = 3.5; 20 * 255 / 30 = 170
        {{50, 100, 100}, {180, 127, 100}},    // 2 + 50 / 50 = 3; 50 * 255 / 100 = 127.5
        {{100, 0, 50}, {330, 255, 100}},      // -0.5 sixth = -30, + 360
        {{100, 0, 1}, {0, 255, 100}},         // -0.6 truncates to 0, not negative
        {{128, 128, 128}, {0, 1, 128}},       // grey: delta 1, 255 / 128 = 1
        {{255, 255, 255}, {0, 1, 255}},
        {{1, 1, 1}, {0, 255, 1}},
        {{0, 0, 0}, {0, 255, 1}},             // black: value 1, delta 1
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Text(c.rgb));
        const HSV hsv = ToHsv(c.rgb);
        EXPECT_EQ(Text(hsv), Text(c.hsv));
    }
}

TEST(Colour, HsvToRgbWorkedValues)
{
    struct CASE { HSV hsv; RGB rgb; };
    const CASE cases[] = {
        {{0, 0, 77}, {77, 77, 77}},           // saturation 0 is grey
        {{200, 0, 77}, {77, 77, 77}},
        {{0, 255, 255}, {255, 0, 0}},
        {{120, 255, 255}, {0, 255, 0}},
        {{240, 255, 255}, {0, 0, 255}},
        {{300, 255, 255}, {255, 0, 255}},
        {{30, 255, 255}, {255, 127, 0}},      // t = 255 * 0.5 = 127.5
        {{30, 255, 200}, {200, 100, 0}},
        {{90, 128, 200}, {149, 200, 99}},     // q = 200 * 191 / 255 = 149.8, p = 200 * 127 / 255 = 99.6
        {{210, 170, 30}, {10, 20, 30}},       // p = 30 / 3 = 10, q = 30 * 2 / 3 = 20 exactly
        {{20, 191, 200}, {200, 100, 50}},     // t = 200 * 383 / 765 = 100.1, p = 200 * 64 / 255 = 50.2
        {{359, 255, 255}, {255, 0, 4}},       // q = 255 / 60 = 4.25
        {{0, 1, 255}, {255, 254, 254}},       // p = 255 * 254 / 255 = 254 exactly
        {{0, 1, 128}, {128, 127, 127}},       // p = 128 * 254 / 255 = 127.5
        {{0, 255, 1}, {1, 0, 0}},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(Text(c.hsv));
        EXPECT_EQ(Text(ToRgb(c.hsv)), Text(c.rgb));
    }
}

TEST(Colour, HueOf360OrMoreLeavesTheOutputs)
{
    EXPECT_EQ(Text(ToRgb({360, 255, 255}, {1, 2, 3})), "(1,2,3)");
    EXPECT_EQ(Text(ToRgb({1000, 0, 255}, {4, 5, 6})), "(4,5,6)");
}

TEST(Colour, PureColoursRoundTripExactly)
{
    for (int v : {1, 64, 128, 255})
    {
        const RGB colours[] = {{v, 0, 0}, {0, v, 0}, {0, 0, v}, {v, v, 0}, {0, v, v}, {v, 0, v}};
        for (const RGB& c : colours)
        {
            SCOPED_TRACE(Text(c));
            const HSV hsv = ToHsv(c);
            EXPECT_EQ(hsv.s, 255);
            EXPECT_EQ(hsv.h % 60, 0);
            EXPECT_EQ(Text(ToRgb(hsv)), Text(c));
        }
    }
}

// A grey gets hue 0 and a small saturation (255 / g), so it comes back with
// its value in red and p = g * (255 - 255 / g) / 255 in green and blue.
TEST(Colour, GreysKeepTheirValueAndLeanToRed)
{
    struct CASE { int g; RGB back; };
    const CASE cases[] = {
        {1, {1, 0, 0}},        // s 255: p = 0
        {100, {100, 99, 99}},  // s 2: p = 100 * 253 / 255 = 99.2
        {128, {128, 127, 127}},
        {255, {255, 254, 254}},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.g);
        const HSV hsv = ToHsv({c.g, c.g, c.g});
        EXPECT_EQ(hsv.h, 0);
        EXPECT_EQ(hsv.v, c.g);
        EXPECT_EQ(Text(ToRgb(hsv)), Text(c.back));
    }
}

TEST(Colour, SaturationAndValueAbove255AreTakenAs255)
{
    EXPECT_EQ(Text(ToRgb({120, 300, 255})), "(0,255,0)");
    EXPECT_EQ(Text(ToRgb({0, 0, 999})), "(255,255,255)");
}

// The shift both programs use: hue wrapped into 0..359, saturation and value held in 0..255.
TEST(Colour, ShiftWrapsTheHueAndHoldsSaturationAndValue)
{
    struct CASE { RGB in; int dh, ds, dv; RGB out; };
    const CASE cases[] = {
        {{240, 40, 0}, -30, 0, 0, {240, 0, 80}},    // hue 10 - 30 = 340: sector 5, q = 240 / 3
        {{255, 0, 0}, 120, 0, 0, {0, 255, 0}},      // a third of the circle
        {{255, 0, 0}, 480, 0, 0, {0, 255, 0}},      // a shift past a whole turn counts its rest
        {{255, 0, 0}, -240, 0, 0, {0, 255, 0}},
        {{255, 0, 0}, 0, -300, 0, {255, 255, 255}}, // saturation held at 0: grey of the value
        {{255, 0, 0}, 0, 0, -300, {0, 0, 0}},       // value held at 0
        {{100, 0, 0}, 0, 0, 300, {255, 0, 0}},      // value held at 255
    };
    for (const CASE& c : cases)
    {
        uint8_t r = static_cast<uint8_t>(c.in.r), g = static_cast<uint8_t>(c.in.g), b = static_cast<uint8_t>(c.in.b);
        ShiftRgbHsv(r, g, b, c.dh, c.ds, c.dv);
        EXPECT_EQ(Text(RGB{r, g, b}), Text(c.out)) << Text(c.in) << " " << c.dh << " " << c.ds << " " << c.dv;
    }
}

} // namespace

}  // namespace colour_test
