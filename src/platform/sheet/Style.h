#pragma once
// What a worksheet can say about the look of a cell and of the printed page.
//
// Formatting is given as patches: a StylePatch names only the attributes it
// changes (font size, fill, one border edge...), and applying it to a cell
// keeps everything else the cell already had, as setting one property of a
// range does in a spreadsheet application.
#include <QString>
#include <cstdint>
#include <optional>

namespace ld::sheet {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;
constexpr Rgb rgb(int red, int green, int blue)
{
    return (Rgb(red & 0xFF) << 16) | (Rgb(green & 0xFF) << 8) | Rgb(blue & 0xFF);
}

enum class HAlign : std::uint8_t {
    General, // numbers right, texts left
    Left,
    Center,
    Right,
    CenterAcrossSelection, // a text is centred over the following cells of the range
};

enum class VAlign : std::uint8_t { Bottom, Center, Top };

enum class LineStyle : std::uint8_t { None, Continuous, Dash, Dot, Double, DashDot, DashDotDot };
enum class BorderWeight : std::uint8_t { Hairline, Thin, Medium, Thick };

// One border line. Without a colour the line takes the automatic colour.
struct Border {
    LineStyle style = LineStyle::Continuous;
    BorderWeight weight = BorderWeight::Thin;
    std::optional<Rgb> color;

    static Border thin() { return {}; }
    static Border none() { return {LineStyle::None, BorderWeight::Thin, std::nullopt}; }
    friend bool operator==(const Border&, const Border&) = default;
};

// The border edges of a range: its four outer edges and the lines between
// its columns and between its rows.
enum class Edge : std::uint8_t { Left, Top, Bottom, Right, InsideVertical, InsideHorizontal };

struct StylePatch {
    std::optional<QString> fontName;
    std::optional<double> fontSize; // points
    std::optional<Rgb> fontColor;
    std::optional<bool> bold;
    std::optional<Rgb> fill; // solid fill colour
    std::optional<HAlign> hAlign;
    std::optional<VAlign> vAlign;
    std::optional<bool> wrap;
    std::optional<QString> numberFormat; // such as "#,##0.00_);(#,##0.00)"
    std::optional<Border> left, top, bottom, right;

    // Fluent setters: StylePatch().font("AngsanaUPC").size(20).bold()
    StylePatch& font(const QString& name) { fontName = name; return *this; }
    StylePatch& size(double points) { fontSize = points; return *this; }
    StylePatch& color(Rgb c) { fontColor = c; return *this; }
    StylePatch& setBold(bool on = true) { bold = on; return *this; }
    StylePatch& background(Rgb c) { fill = c; return *this; }
    StylePatch& align(HAlign a) { hAlign = a; return *this; }
    StylePatch& valign(VAlign a) { vAlign = a; return *this; }
    StylePatch& setWrap(bool on = true) { wrap = on; return *this; }
    StylePatch& format(const QString& code) { numberFormat = code; return *this; }

    bool empty() const
    {
        return !fontName && !fontSize && !fontColor && !bold && !fill && !hAlign && !vAlign && !wrap
            && !numberFormat && !left && !top && !bottom && !right;
    }
};

enum class Orientation : std::uint8_t { Portrait, Landscape };
enum class PageOrder : std::uint8_t { DownThenOver, OverThenDown };

// The printed page. Header and footer texts use the spreadsheet codes
// ("&P" page number, "&N" page count, "&D" date, "&T" time; "&&" for "&").
// Margins are in points (1/72 inch).
//
// Draft quality is not part of it: the workbook writer has no such setting,
// and the files it writes always print in normal quality.
struct PageSetup {
    QString leftHeader, centerHeader, rightHeader;
    QString leftFooter, centerFooter, rightFooter;
    double leftMargin = 50.4;   // the spreadsheet defaults: 0.7 inch
    double rightMargin = 50.4;
    double topMargin = 54.0;    // 0.75 inch
    double bottomMargin = 54.0;
    double headerMargin = 21.6; // 0.3 inch
    double footerMargin = 21.6;
    Orientation orientation = Orientation::Portrait;
    int firstPageNumber = 0; // 0 = automatic (page 1, or follows on)
    // The printer's paper code; 9 is A4. Set explicitly, so that the printer's
    // own default (often US Letter) does not apply.
    int paperSize = 9;
    PageOrder order = PageOrder::DownThenOver;
};

} // namespace ld::sheet
