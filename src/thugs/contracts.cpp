/*
 * Carries a thug contract through a visit: findThugContract takes it from the file into the run,
 * and standingContracts later reads the file again and returns the bytes to save. Between the two,
 * contractState and the strength record what became of it.
 */
#include "thugs/contracts.h"

#include "text/dates.h"
#include "door/sysop_log.h"
#include "state/thug_contract.h"

namespace bm2 {
namespace {

// A contract lapses a month after it was sealed.
constexpr int kContractLifeDays = 30;

}  // namespace

// Everything is cleared first, so a missing file or no match leaves no contract pending.
void findThugContract(RunState& rs) {
  rs.player.flags &= static_cast<std::uint16_t>(~(kHighwaymenContractFlag | kCutpurseContractFlag));
  rs.contractFound = false;
  rs.contractState = 0;
  rs.firstAttemptPutOff = false;
  const std::optional<std::vector<std::uint8_t>> bytes = rs.files->read(rs.dataPath("thugs.bml"));
  if (!bytes) return;
  for (ThugContract& contract : decodeThugsFile(*bytes)) {
    if (!isAgainst(contract, rs.player)) continue;
    rs.currentContract = std::move(contract);
    rs.contractFound = true;
    rs.contractState = 1;
    rs.player.flags |= rs.currentContract.kind == 't' ? kHighwaymenContractFlag : kCutpurseContractFlag;
    return;
  }
}

std::optional<std::vector<std::uint8_t>> standingContracts(RunState& rs) {
  FileLayer& files = *rs.files;
  const std::filesystem::path path = rs.dataPath("thugs.bml");
  if (!files.exists(path)) return std::nullopt;
  const bool carriedOut = rs.contractState != 0 && rs.currentContract.strength == -1;
  const std::optional<std::vector<std::uint8_t>> bytes = files.read(path);
  if (!bytes) {
    logLine(rs, "Failed to open THUGS.BML");
    return std::nullopt;
  }
  bool carriedOutDropped = !carriedOut;
  std::vector<ThugContract> standing;
  for (ThugContract& contract : decodeThugsFile(*bytes)) {
    // Only the first match goes, the same one findThugContract took; further contracts against
    // this noble stay.
    if (!carriedOutDropped && isAgainst(contract, rs.player)) {
      carriedOutDropped = true;
      continue;
    }
    // A contract exactly 30 days old stays; at 31 it goes.
    if (daysBetween(contract.date, rs.today) > kContractLifeDays) continue;
    standing.push_back(std::move(contract));
  }
  return encodeThugsFile(standing);
}

}  // namespace bm2
