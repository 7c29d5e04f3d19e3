#pragma once
#include <QString>
#include <cstdint>

namespace ld::db { class Connection; }

namespace ld::admin {

// Fills an open database, which must hold no contracts yet, with a realistic
// university-sized register made from a fixed seed: 3 profit centres, their
// faculties and about 400 departments, users of several sections, `contracts`
// loan contracts over ten Buddhist-era years with repayments, inspection
// records and status rows. The same seed always gives the same data.
// Throws db::DbError.
void loadDemoData(db::Connection& connection, int contracts, std::uint64_t seed);

} // namespace ld::admin
