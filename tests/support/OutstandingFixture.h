#pragma once
// The outstanding-advance fixture shared by the statement tests and the
// report windows' tests: contracts of profit centre 01 around the processing
// date 05/03/2567 (BE), with repayments of every document type before, on and
// after that day, open, returned and closed inspection records, a contract
// without voucher amount, one repaid beyond its loan, and contracts whose
// department or faculty is missing.
#include "FixtureDb.h"

namespace ld::test {

void fillOutstanding(FixtureDb& fx);

} // namespace ld::test
