#pragma once
// The parts of an .xlsx file that the readers share: the zip package, the
// first worksheet's part, the shared strings and the cell formats. Internal
// to the sheet library and the tests' workbook inspector.
//
// The zip package is read with minizip, the same library the workbook
// writer is linked against (not QuaZip, whose own copies of minizip's
// functions displace the writer's and crash its saves). Files come from
// users, so a part is read only up to maxPartSize unpacked and only as far
// as its stated size; a part that claims more, unpacks to something else
// than it states, or fails its checksum is refused.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class QXmlStreamReader;

namespace ld::sheet::xlsx {

// The largest unpacked part read: far above any worksheet the imports take,
// far below what would exhaust the memory of an office computer.
inline constexpr qint64 maxPartSize = qint64(256) << 20;

class Package {
public:
    // Opens the zip package; throws SheetError when it is not one.
    explicit Package(const QString& path);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool has(const QString& part) const;
    // The whole content of a part; throws SheetError when it is missing,
    // larger than maxPartSize unpacked, or damaged.
    QByteArray read(const QString& part) const;

    // The part of the first worksheet ("xl/worksheets/sheet1.xml"), its name,
    // and whether dates count from 1904.
    QString firstSheetPart() const { return firstSheetPart_; }
    QString firstSheetName() const { return firstSheetName_; }
    bool date1904() const { return date1904_; }
    // The print titles of the first sheet as written after the "!" of its
    // defined name ("$1:$4"); empty when none.
    QString printTitles() const { return printTitles_; }

    const QStringList& sharedStrings() const { return sharedStrings_; }

private:
    // Where a part's entry stands in the zip directory, and its stated
    // unpacked size.
    struct Entry {
        quint64 directoryOffset = 0;
        quint64 index = 0;
        quint64 size = 0;
        quint64 crc = 0;
        quint64 method = 0; // 0 stored, 8 deflated
    };
    const Entry* find(const QString& part) const;

    QString path_;
    void* zip_ = nullptr;           // minizip's unzFile
    QHash<QString, Entry> entries_; // by part name
    QString firstSheetPart_;
    QString firstSheetName_;
    QString printTitles_;
    bool date1904_ = false;
    QStringList sharedStrings_;
};

// The text of the element the reader stands on (an <si> or an <is>): the
// concatenated <t> texts, phonetic runs left out. Leaves the reader on the
// element's end.
QString readRichText(QXmlStreamReader& xml);

// One cell format of styles.xml with what the readers need of it.
struct Xf {
    int numFmtId = 0;
    int fontId = 0;
    int fillId = 0;
    int borderId = 0;
    QString horizontal; // "", "left", "center", "right", "centerContinuous"...
    QString vertical;   // "", "center", "top"...
    bool wrap = false;
};

struct Styles {
    std::vector<Xf> xfs;
    // Custom number formats by id.
    std::vector<std::pair<int, QString>> numFmts;
    // The raw font, fill and border elements, parsed by the inspector.
    QByteArray xml;

    QString numberFormatCode(int numFmtId) const;
    // Whether a style shows numbers as dates or times: 1 date, 2 time,
    // 3 date and time, 0 neither.
    int dateKind(int xfIndex) const;
};

Styles readStyles(const Package& package);

// "yyyy-mm-dd", "hh:mm:ss" or both, of a date serial number.
QString dateText(double serial, int dateKind, bool date1904);

} // namespace ld::sheet::xlsx
