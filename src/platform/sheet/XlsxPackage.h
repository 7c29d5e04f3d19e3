#pragma once
// The parts of an .xlsx file that the readers of this folder share: the zip
// package, the first worksheet's part, the shared strings and the cell
// formats. Internal to the sheet library.
//
// The zip package is read here with zlib rather than with a zip library:
// the one at hand (QuaZip) exports its own copy of minizip's functions,
// which take the place of the minizip functions the workbook writer calls
// when both are loaded into one program, and the writer then crashes.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class QXmlStreamReader;

namespace ld::sheet::xlsx {

class Package {
public:
    // Opens the zip package; throws SheetError when it is not one.
    explicit Package(const QString& path);

    bool has(const QString& part) const;
    // The whole content of a part; throws SheetError when it is missing.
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
    struct Entry {
        quint16 method = 0;
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint32 localHeader = 0;
    };
    const Entry* find(const QString& part) const;

    QString path_;
    QByteArray data_;             // the whole file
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
