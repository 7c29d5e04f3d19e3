/*
 * Reads an .xlsx file back in two passes and answers questions about its first worksheet. The
 * constructor first walks the styles XML to collect fonts, fills and borders by their position in
 * their lists. It then walks the worksheet and stores rows, cells, column widths, merges, row
 * breaks, margins, page setup and header and footer text in the shared Data. The query methods
 * only look up that Data. format() follows a cell's style index through the xf list to the font,
 * fill and border lists, so every answer is fixed once construction finishes.
 */
#include "XlsxInspector.h"

#include "platform/sheet/SheetError.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxPackage.h"

#include <QXmlStreamReader>

#include <cmath>
#include <map>

namespace ld::test {

using namespace ld::sheet;

namespace {

struct FontInfo {
    QString name;
    double size = 0;
    std::optional<Rgb> color;
    bool bold = false;
};

struct SideInfo {
    QString style;
    std::optional<Rgb> color;
};

struct BorderInfo {
    SideInfo left, right, top, bottom;
};

// Only the rgb attribute is read, so theme or indexed colours give no value. The last six hex
// digits are kept: "FFFF0000" becomes 0xFF0000 with its alpha byte dropped. Text that is not hex
// gives no value.
std::optional<Rgb> colorOf(const QXmlStreamAttributes& attrs)
{
    const auto rgbText = attrs.value(QLatin1String("rgb"));
    if (rgbText.isEmpty())
        return std::nullopt;
    bool ok = false;
    const uint value = rgbText.right(6).toUInt(&ok, 16);
    return ok ? std::optional<Rgb>(value) : std::nullopt;
}

std::optional<Border> borderOf(const SideInfo& side)
{
    static const std::map<QString, std::pair<LineStyle, BorderWeight>> styles = {
        {QStringLiteral("hair"), {LineStyle::Continuous, BorderWeight::Hairline}},
        {QStringLiteral("thin"), {LineStyle::Continuous, BorderWeight::Thin}},
        {QStringLiteral("medium"), {LineStyle::Continuous, BorderWeight::Medium}},
        {QStringLiteral("thick"), {LineStyle::Continuous, BorderWeight::Thick}},
        {QStringLiteral("dashed"), {LineStyle::Dash, BorderWeight::Thin}},
        {QStringLiteral("mediumDashed"), {LineStyle::Dash, BorderWeight::Medium}},
        {QStringLiteral("dotted"), {LineStyle::Dot, BorderWeight::Thin}},
        {QStringLiteral("double"), {LineStyle::Double, BorderWeight::Thick}},
        {QStringLiteral("dashDot"), {LineStyle::DashDot, BorderWeight::Thin}},
        {QStringLiteral("mediumDashDot"), {LineStyle::DashDot, BorderWeight::Medium}},
        {QStringLiteral("dashDotDot"), {LineStyle::DashDotDot, BorderWeight::Thin}},
        {QStringLiteral("mediumDashDotDot"), {LineStyle::DashDotDot, BorderWeight::Medium}},
    };
    // A side with no style, or with "none", has no line. A style name missing from the table still
    // yields a Border, which keeps that type's own default style and weight.
    if (side.style.isEmpty() || side.style == QLatin1String("none"))
        return std::nullopt;
    const auto it = styles.find(side.style);
    Border b;
    if (it != styles.end()) {
        b.style = it->second.first;
        b.weight = it->second.second;
    }
    b.color = side.color;
    return b;
}

// Any other value, such as "fill" or "justify", or no value at all, reads as General.
HAlign hAlignOf(const QString& text)
{
    if (text == QLatin1String("left")) return HAlign::Left;
    if (text == QLatin1String("center")) return HAlign::Center;
    if (text == QLatin1String("right")) return HAlign::Right;
    if (text == QLatin1String("centerContinuous")) return HAlign::CenterAcrossSelection;
    return HAlign::General;
}

// Anything but center or top, including an empty value, reads as Bottom, the CellFormat default.
VAlign vAlignOf(const QString& text)
{
    if (text == QLatin1String("center")) return VAlign::Center;
    if (text == QLatin1String("top")) return VAlign::Top;
    return VAlign::Bottom;
}

// Splits a header or footer text into its left, centre and right sections.
// "&&" is a literal ampersand and stays as written.
void splitHeaderFooter(const QString& text, QString& left, QString& center, QString& right)
{
    QString* section = &center; // text before any section code is centred
    // Each &L, &C or &R switches the target section and is dropped. Any other code, including "&&"
    // and fields like "&P", is copied with its ampersand. For "&LPage &P&RTotal", left gets "Page
    // &P" and right gets "Total". A lone trailing "&" is copied as plain text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            const QChar code = text[i + 1];
            if (code == u'L' || code == u'C' || code == u'R') {
                section = code == u'L' ? &left : code == u'C' ? &center : &right;
                ++i;
                continue;
            }
            *section += text[i];
            *section += code;
            ++i;
            continue;
        }
        *section += text[i];
    }
}

} // namespace

// Holds everything the constructor gathers. fonts, fills and borders are indexed by their order in
// styles.xml, matching the ids in styles.xfs. Rows are keyed by the row number in the file, and
// their cells by the column number of the cell reference.
struct XlsxInspector::Data {
    struct CellInfo {
        // A cell element with no <v> or <is> child keeps kind None and an empty value, but it
        // still counts for exists().
        ValueKind kind = ValueKind::None;
        QString value;
        int style = 0;
    };
    struct RowInfo {
        std::optional<double> height;
        // Set only for rows with customFormat="1". format() falls back to it for cells the row
        // does not list.
        std::optional<int> style;
        std::map<int, CellInfo> cells;
    };
    QString sheetName;
    std::vector<FontInfo> fonts;
    std::vector<std::optional<Rgb>> fills;
    std::vector<BorderInfo> borders;
    xlsx::Styles styles;
    std::map<int, RowInfo> rows;
    std::map<int, double> widths;
    QStringList merges;
    std::vector<int> breaks;
    QString printTitles;
    PageSetup page;
};

XlsxInspector::XlsxInspector(const QString& path) : d_(std::make_unique<Data>())
{
    const xlsx::Package package(path);
    d_->sheetName = package.firstSheetName();
    d_->printTitles = package.printTitles();
    // readStyles supplies the xf list and the raw styles XML, which the block below parses again
    // for fonts, fills and borders.
    d_->styles = xlsx::readStyles(package);

    // Fonts, fills and borders of styles.xml.
    {
        QXmlStreamReader xml(d_->styles.xml);
        // section tracks which list is open. Font, fill and border elements elsewhere in
        // styles.xml are therefore not counted, and the indexes stay aligned with the xf ids.
        enum { None, Fonts, Fills, Borders } section = None;
        // Points to the border side whose <color> child is expected next. It is reset on each new
        // border and on elements that are not sides.
        SideInfo* side = nullptr;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            const auto name = xml.name();
            if (token == QXmlStreamReader::StartElement) {
                const auto attrs = xml.attributes();
                if (name == QLatin1String("fonts")) section = Fonts;
                else if (name == QLatin1String("fills")) section = Fills;
                else if (name == QLatin1String("borders")) section = Borders;
                else if (section == Fonts) {
                    // Each <font> starts a new entry that the following children fill in. A <b>
                    // without val counts as bold, because the missing attribute reads as empty,
                    // which differs from "0".
                    if (name == QLatin1String("font")) d_->fonts.emplace_back();
                    else if (d_->fonts.empty()) continue;
                    else if (name == QLatin1String("b")) d_->fonts.back().bold = attrs.value(QLatin1String("val")) != QLatin1String("0");
                    else if (name == QLatin1String("sz")) d_->fonts.back().size = attrs.value(QLatin1String("val")).toDouble();
                    else if (name == QLatin1String("color")) d_->fonts.back().color = colorOf(attrs);
                    else if (name == QLatin1String("name")) d_->fonts.back().name = attrs.value(QLatin1String("val")).toString();
                } else if (section == Fills) {
                    // A fill stays without colour unless its patternFill is solid. Other patterns
                    // are skipped whole, fgColor included.
                    if (name == QLatin1String("fill")) d_->fills.emplace_back();
                    else if (name == QLatin1String("patternFill") && attrs.value(QLatin1String("patternType")) != QLatin1String("solid"))
                        xml.skipCurrentElement();
                    else if (name == QLatin1String("fgColor") && !d_->fills.empty())
                        d_->fills.back() = colorOf(attrs);
                } else if (section == Borders) {
                    // Sides named start and end count as left and right. Any other child, such as
                    // a diagonal, clears side so that its colour is not given to the previous
                    // side.
                    if (name == QLatin1String("border")) {
                        d_->borders.emplace_back();
                        side = nullptr;
                    } else if (d_->borders.empty()) {
                        continue;
                    } else if (name == QLatin1String("left") || name == QLatin1String("start")) side = &d_->borders.back().left;
                    else if (name == QLatin1String("right") || name == QLatin1String("end")) side = &d_->borders.back().right;
                    else if (name == QLatin1String("top")) side = &d_->borders.back().top;
                    else if (name == QLatin1String("bottom")) side = &d_->borders.back().bottom;
                    else if (name == QLatin1String("color") && side) {
                        side->color = colorOf(attrs);
                        continue;
                    } else {
                        side = nullptr;
                        continue;
                    }
                    // The side's style comes from the side element itself; its colour arrives
                    // later from the child <color>.
                    if (side)
                        side->style = attrs.value(QLatin1String("style")).toString();
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (name == QLatin1String("fonts") || name == QLatin1String("fills") || name == QLatin1String("borders"))
                    section = None;
            }
        }
    }

    // The worksheet.
    QXmlStreamReader xml(package.read(package.firstSheetPart()));
    // Holds the row number of the latest <row> element. Cells are filed under this row, not under
    // the digits of their own reference. A row without r reads as 0.
    int row = 0;
    QString headerText, footerText;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        const auto attrs = xml.attributes();
        if (name == QLatin1String("row")) {
            row = attrs.value(QLatin1String("r")).toInt();
            Data::RowInfo& info = d_->rows[row];
            if (attrs.hasAttribute(QLatin1String("ht")))
                info.height = attrs.value(QLatin1String("ht")).toDouble();
            if (attrs.value(QLatin1String("customFormat")) == QLatin1String("1"))
                info.style = attrs.value(QLatin1String("s")).toInt();
        } else if (name == QLatin1String("c")) {
            // Only the letter prefix of a reference such as "AB12" is used, and it gives the
            // column.
            const QString ref = attrs.value(QLatin1String("r")).toString();
            qsizetype i = 0;
            while (i < ref.size() && ref[i].isLetter())
                ++i;
            const int col = columnNumber(QStringView(ref).left(i));
            Data::CellInfo cell;
            // A missing s reads as 0, the first xf.
            cell.style = attrs.value(QLatin1String("s")).toInt();
            const QString type = attrs.value(QLatin1String("t")).toString();
            QString v;
            QString inlineText;
            bool hasValue = false;
            // Reads the cell's children up to its end tag. <v> gives the raw value and <is> gives
            // inline rich text; anything else, such as a formula, is skipped.
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    if (xml.name() == QLatin1String("v")) {
                        v = xml.readElementText();
                        hasValue = true;
                    } else if (xml.name() == QLatin1String("is")) {
                        inlineText = xlsx::readRichText(xml);
                        hasValue = true;
                    } else {
                        xml.skipCurrentElement();
                    }
                } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) {
                    break;
                }
            }
            if (hasValue) {
                // The t attribute picks the kind; no t, or any unlisted one, means Number. A
                // shared string index out of range leaves a Text cell with an empty value.
                if (type == QLatin1String("s")) {
                    cell.kind = ValueKind::Text;
                    const int index = v.toInt();
                    if (index >= 0 && index < package.sharedStrings().size())
                        cell.value = package.sharedStrings()[index];
                } else if (type == QLatin1String("inlineStr")) {
                    cell.kind = ValueKind::Text;
                    cell.value = inlineText;
                } else if (type == QLatin1String("str")) {
                    cell.kind = ValueKind::Text;
                    cell.value = v;
                } else if (type == QLatin1String("b")) {
                    cell.kind = ValueKind::Boolean;
                    cell.value = v;
                } else if (type == QLatin1String("e")) {
                    cell.kind = ValueKind::Error;
                    cell.value = v;
                } else {
                    cell.kind = ValueKind::Number;
                    cell.value = v;
                }
            }
            // Stored even without a value, so a styled empty cell still exists and keeps its
            // style.
            d_->rows[row].cells[col] = cell;
        } else if (name == QLatin1String("col")) {
            if (attrs.hasAttribute(QLatin1String("width"))) {
                // The width applies to every column from min to max, capped at MaxCols.
                const int min = attrs.value(QLatin1String("min")).toInt();
                const int max = attrs.value(QLatin1String("max")).toInt();
                // The stored width is whole pixels over 7 (the standard
                // font's digit width): the characters at 7 pixels each plus
                // 5 pixels of padding, or below one character 12 pixels a
                // character. Shown widths have two decimals.
                const double stored = attrs.value(QLatin1String("width")).toDouble();
                // A stored width of 10 gives 70 pixels, so (70 − 5) / 7 = 9.2857, shown as 9.29. A
                // stored 1 gives 7 pixels, which is below 12, so 7 / 12 = 0.58.
                const double pixels = stored * 7;
                const double chars = pixels < 12 ? pixels / 12 : (pixels - 5) / 7;
                for (int c = min; c <= max && c <= MaxCols; ++c)
                    d_->widths[c] = std::round(chars * 100) / 100;
            }
        } else if (name == QLatin1String("mergeCell")) {
            d_->merges << attrs.value(QLatin1String("ref")).toString();
        } else if (name == QLatin1String("rowBreaks")) {
            // Only row breaks are kept; column breaks live in <colBreaks>.
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                // A break's id is the last row before it, so id 10 records row 11 as the row that
                // begins the new page. Breaks are kept in file order.
                if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("brk"))
                    d_->breaks.push_back(xml.attributes().value(QLatin1String("id")).toInt() + 1);
                else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("rowBreaks"))
                    break;
            }
        } else if (name == QLatin1String("pageMargins")) {
            // Margins in the file are in inches, and multiplying by 72 gives points, so 0.75
            // becomes 54. Attributes left out keep the PageSetup defaults.
            auto points = [&](const char* key, double& out) {
                if (attrs.hasAttribute(QLatin1String(key)))
                    out = attrs.value(QLatin1String(key)).toDouble() * 72.0;
            };
            points("left", d_->page.leftMargin);
            points("right", d_->page.rightMargin);
            points("top", d_->page.topMargin);
            points("bottom", d_->page.bottomMargin);
            points("header", d_->page.headerMargin);
            points("footer", d_->page.footerMargin);
        } else if (name == QLatin1String("pageSetup")) {
            // A missing paperSize reads as 0. Orientation is Portrait and page order is
            // DownThenOver unless the file says otherwise. The first page number is taken only
            // when useFirstPageNumber is 1.
            d_->page.paperSize = attrs.value(QLatin1String("paperSize")).toInt();
            d_->page.orientation = attrs.value(QLatin1String("orientation")) == QLatin1String("landscape")
                ? Orientation::Landscape
                : Orientation::Portrait;
            if (attrs.value(QLatin1String("useFirstPageNumber")) == QLatin1String("1"))
                d_->page.firstPageNumber = attrs.value(QLatin1String("firstPageNumber")).toInt();
            d_->page.order = attrs.value(QLatin1String("pageOrder")) == QLatin1String("overThenDown")
                ? PageOrder::OverThenDown
                : PageOrder::DownThenOver;
        } else if (name == QLatin1String("oddHeader")) {
            // Only the odd-page header and footer are read; they are split into sections after the
            // loop.
            headerText = xml.readElementText();
        } else if (name == QLatin1String("oddFooter")) {
            footerText = xml.readElementText();
        }
    }
    // Only a worksheet parse error throws. The styles pass above stops quietly on an error and
    // keeps what it collected so far.
    if (xml.hasError())
        throw SheetError(QStringLiteral("the worksheet of %1 cannot be read: %2").arg(path, xml.errorString()));
    splitHeaderFooter(headerText, d_->page.leftHeader, d_->page.centerHeader, d_->page.rightHeader);
    splitHeaderFooter(footerText, d_->page.leftFooter, d_->page.centerFooter, d_->page.rightFooter);
}

XlsxInspector::~XlsxInspector() = default;

QString XlsxInspector::sheetName() const { return d_->sheetName; }

// A row or cell the file never mentions reads as None, the same as a cell element without a value.
XlsxInspector::ValueKind XlsxInspector::kind(int row, int col) const
{
    const auto r = d_->rows.find(row);
    if (r == d_->rows.end())
        return ValueKind::None;
    const auto c = r->second.cells.find(col);
    return c == r->second.cells.end() ? ValueKind::None : c->second.kind;
}

QString XlsxInspector::value(int row, int col) const
{
    const auto r = d_->rows.find(row);
    if (r == d_->rows.end())
        return {};
    const auto c = r->second.cells.find(col);
    return c == r->second.cells.end() ? QString() : c->second.value;
}

// Only Number cells whose stored text parses as a double give a value.
std::optional<double> XlsxInspector::number(int row, int col) const
{
    if (kind(row, col) != ValueKind::Number)
        return std::nullopt;
    bool ok = false;
    const double v = value(row, col).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

bool XlsxInspector::exists(int row, int col) const
{
    const auto r = d_->rows.find(row);
    return r != d_->rows.end() && r->second.cells.count(col) != 0;
}

// The style index comes from the cell's element whenever it has one, even if that element has no
// s. Only cells without an element fall back to the row's custom style, and then to xf 0.
CellFormat XlsxInspector::format(int row, int col) const
{
    int style = 0;
    if (const auto r = d_->rows.find(row); r != d_->rows.end()) {
        if (const auto c = r->second.cells.find(col); c != r->second.cells.end())
            style = c->second.style;
        else if (r->second.style)
            style = *r->second.style;
    }
    CellFormat f;
    // An xf index outside the list returns the CellFormat defaults. Font, fill or border ids
    // outside their lists leave just those fields at their defaults.
    if (style < 0 || std::size_t(style) >= d_->styles.xfs.size())
        return f;
    const xlsx::Xf& xf = d_->styles.xfs[std::size_t(style)];
    if (xf.fontId >= 0 && std::size_t(xf.fontId) < d_->fonts.size()) {
        const FontInfo& font = d_->fonts[std::size_t(xf.fontId)];
        f.fontName = font.name;
        f.fontSize = font.size;
        f.fontColor = font.color;
        f.bold = font.bold;
    }
    if (xf.fillId >= 0 && std::size_t(xf.fillId) < d_->fills.size())
        f.fill = d_->fills[std::size_t(xf.fillId)];
    if (xf.borderId >= 0 && std::size_t(xf.borderId) < d_->borders.size()) {
        const BorderInfo& b = d_->borders[std::size_t(xf.borderId)];
        f.left = borderOf(b.left);
        f.right = borderOf(b.right);
        f.top = borderOf(b.top);
        f.bottom = borderOf(b.bottom);
    }
    f.hAlign = hAlignOf(xf.horizontal);
    f.vAlign = vAlignOf(xf.vertical);
    f.wrap = xf.wrap;
    f.numberFormat = d_->styles.numberFormatCode(xf.numFmtId);
    return f;
}

QStringList XlsxInspector::merges() const { return d_->merges; }

// Only columns covered by a <col> with a width have a value, already converted to characters.
std::optional<double> XlsxInspector::columnWidth(int col) const
{
    const auto it = d_->widths.find(col);
    return it == d_->widths.end() ? std::nullopt : std::optional<double>(it->second);
}

std::optional<double> XlsxInspector::rowHeight(int row) const
{
    const auto it = d_->rows.find(row);
    // A row listed without ht gives no value, and so does a row the file does not contain.
    return it == d_->rows.end() ? std::nullopt : it->second.height;
}

std::vector<int> XlsxInspector::pageBreaksBefore() const { return d_->breaks; }

QString XlsxInspector::printTitles() const { return d_->printTitles; }

PageSetup XlsxInspector::pageSetup() const { return d_->page; }

// Walks the rows from the highest number down, skipping rows that carry only a height or style and
// no cell elements.
int XlsxInspector::lastRow() const
{
    for (auto it = d_->rows.rbegin(); it != d_->rows.rend(); ++it)
        if (!it->second.cells.empty())
            return it->first;
    return 0;
}

} // namespace ld::test
