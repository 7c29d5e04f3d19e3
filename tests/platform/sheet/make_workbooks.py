#!/usr/bin/python3
"""Writes workbooks for the reader's tests with writers other than the
program's own: a ZIP64 .xlsx, .xlsx files whose parts lie about their size,
and an .xls written by xlwt.

    make_workbooks.py zip64 OUT
    make_workbooks.py stated-size OUT BYTES   the sheet part states BYTES unpacked
    make_workbooks.py bomb OUT                32 MiB of blanks stated as 4 KiB
    make_workbooks.py xls OUT
"""
import datetime
import struct
import sys
import zlib

NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def xlsx_parts(sheet_xml):
    return [
        ("[Content_Types].xml",
         '<?xml version="1.0" encoding="UTF-8"?>'
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
         '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
         '</Types>'),
        ("_rels/.rels",
         '<?xml version="1.0" encoding="UTF-8"?>'
         '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>'),
        ("xl/workbook.xml",
         f'<?xml version="1.0" encoding="UTF-8"?><workbook {NS} xmlns:r="{REL}">'
         '<sheets><sheet name="ข้อมูล" sheetId="1" r:id="rId1"/></sheets></workbook>'),
        ("xl/_rels/workbook.xml.rels",
         '<?xml version="1.0" encoding="UTF-8"?>'
         '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
         f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
         f'<Relationship Id="rId3" Type="{REL}/styles" Target="styles.xml"/></Relationships>'),
        ("xl/sharedStrings.xml",
         f'<?xml version="1.0" encoding="UTF-8"?><sst {NS} count="2" uniqueCount="2">'
         '<si><t>เลขที่สัญญา</t></si><si><t>05/2566</t></si></sst>'),
        ("xl/styles.xml",
         f'<?xml version="1.0" encoding="UTF-8"?><styleSheet {NS}>'
         '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/></cellXfs></styleSheet>'),
        ("xl/worksheets/sheet1.xml", sheet_xml),
    ]


SHEET = (f'<?xml version="1.0" encoding="UTF-8"?><worksheet {NS}><sheetData>'
         '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>ชื่อผู้ยืม</t></is></c></row>'
         '<row r="2"><c r="A2"><v>3</v></c><c r="B2"><v>1234.5</v></c><c r="C2" s="1"><v>45306</v></c></row>'
         '<row r="3"><c r="A3" t="s"><v>1</v></c></row>'
         '</sheetData></worksheet>')


def write_zip(path, parts, zip64=False, stated=None):
    """Deflated entries. With zip64, as streaming writers do, each local
    header gives its sizes in a ZIP64 extra field and the directory is found
    through the ZIP64 end records; sizes past 4 GiB always go to ZIP64
    extra fields. stated maps a part name to the
    unpacked size its headers state instead of the true one."""
    stated = stated or {}
    out = bytearray()
    central = bytearray()
    for name, data in parts:
        data = data.encode() if isinstance(data, str) else data
        c = zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = c.compress(data) + c.flush()
        size = stated.get(name, len(data))
        crc = zlib.crc32(data)
        fname = name.encode()
        offset = len(out)
        if zip64 or size >= 0xFFFFFFFF:
            local_extra = struct.pack("<HHQQ", 1, 16, size, len(packed))
            out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0x800, 8, 0, 0x21, crc,
                               0xFFFFFFFF, 0xFFFFFFFF, len(fname), len(local_extra))
        else:
            local_extra = b""
            out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0x800, 8, 0, 0x21, crc,
                               len(packed), size, len(fname), 0)
        if size >= 0xFFFFFFFF:
            # The directory entry keeps in its own fields what fits there;
            # the extra field holds only the values that do not.
            cd_extra = struct.pack("<HHQQ", 1, 16, size, len(packed))
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0x800, 8, 0, 0x21, crc,
                                   0xFFFFFFFF, 0xFFFFFFFF, len(fname), len(cd_extra), 0, 0, 0, 0, offset)
        else:
            cd_extra = b""
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45 if zip64 else 20, 45 if zip64 else 20,
                                   0x800, 8, 0, 0x21, crc, len(packed), size, len(fname), 0, 0, 0, 0, 0, offset)
        out += fname + local_extra + packed
        central += fname + cd_extra
    cd_offset = len(out)
    out += central
    count = len(parts)
    if zip64:
        eocd64 = len(out)
        out += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, count, count, len(central), cd_offset)
        out += struct.pack("<IIQI", 0x07064B50, 0, eocd64, 1)
        out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    else:
        out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(central), cd_offset, 0)
    with open(path, "wb") as f:
        f.write(out)


def write_xls(path):
    import xlwt

    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("ข้อมูล")
    iso = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    thai = xlwt.easyxf(num_format_str="dd/mm/yyyy")
    rows = [
        ["Loan ID", "ชื่อผู้ยืม", "จำนวนเงิน", "วันที่"],
        ["05/2566", "นายสมชาย ใจดี", 12500, datetime.date(2024, 1, 15)],
        ["001234", "", 3.0, datetime.date(2567 - 543, 3, 1)],
        [None, None, 1234.5, None],
        [None, None, -7, None],
    ]
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is None or value == "":
                continue
            if isinstance(value, datetime.date):
                sheet.write(r, c, value, iso if r == 1 else thai)
            else:
                sheet.write(r, c, value)
    book.save(path)


def main():
    kind, out = sys.argv[1], sys.argv[2]
    if kind == "zip64":
        write_zip(out, xlsx_parts(SHEET), zip64=True)
    elif kind == "stated-size":
        write_zip(out, xlsx_parts(SHEET), stated={"xl/worksheets/sheet1.xml": int(sys.argv[3])})
    elif kind == "bomb":
        # Deflate packs 32 MiB of blanks into some 32 KiB.
        parts = xlsx_parts(SHEET)
        parts[-1] = ("xl/worksheets/sheet1.xml", SHEET.encode() + b" " * (32 << 20))
        write_zip(out, parts, stated={"xl/worksheets/sheet1.xml": 4096})
    elif kind == "xls":
        write_xls(out)
    else:
        sys.exit("unknown kind " + kind)


if __name__ == "__main__":
    main()
