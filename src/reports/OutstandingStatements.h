#pragma once
// The statements of the outstanding-advance reports (by faculty and office
// department, by department and contract, by days overdue), built without
// widgets: the windows read their boxes into these values and the builders
// add the lines, so tests can run a statement and compare its lines.
//
// Outstanding means: lent on or before the processing date and not yet
// repaid in full. Repayments count up to the processing date by their BE text
// date rearranged as a yyyymmdd key; inspection amounts are those of records
// still open (status other than "C").
//
// A contract is identified by its profit centre and its number, and each
// profit centre keeps its own department and faculty lists: every join to
// repayments, inspection records, departments and faculties is made on the
// profit centre as well, so two centres that share a contract number or a
// code never see each other's rows. A missing amount counts as 0.
#include <QString>
#include <optional>

namespace ld::db {
class Query;
}

namespace ld::reports {

// The processing date as typed (dd/mm/yyyy, Buddhist era) and the two keys
// cut from it.
struct ProcessDate {
    QString typed;
    QString beKey; // yyyymmdd, Buddhist-era year: against BE text dates
    QString iso;   // yyyy-mm-dd, Gregorian: against database dates

    // Throws ConversionError when the year is not a number, or when the day
    // does not exist in the calendar (31/02/2567, 00/13/2567).
    static ProcessDate parse(const QString& typed);
};

// The two tabs of the report by unit: faculties of the whole university, and
// the departments of the office of the president (faculty code "QP").
enum class UnitTab { QV, QP };

// Which contracts the report by days lists: overdue by at most N days (those
// not yet due included), by more than N days, or those with documents in
// inspection, whatever their due date.
enum class DayFilter { AtMost, MoreThan, AwaitingInspection };

// One row per faculty (QV) or office department (QP).
void addOutstandingByUnit(db::Query& q, UnitTab tab, const ProcessDate& date);

// One row per outstanding contract, by department code and contract number;
// `deptCode` limits it to one department (nullopt: all).
void addOutstandingByContract(db::Query& q, const ProcessDate& date, const std::optional<QString>& deptCode);

// One row per contract whose stored repaid total differs from its loan, by
// the day filter; `days` is N (unused for AwaitingInspection).
void addOutstandingByDays(db::Query& q, const ProcessDate& date, DayFilter filter, int days,
                          const std::optional<QString>& deptCode);

} // namespace ld::reports
