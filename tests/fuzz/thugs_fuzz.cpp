// The thug contracts: the words one noble leaves for another are printable,
// and every contract writes back as itself.

#include "fuzz/fuzz_target.h"
#include "sysop/source_text.h"
#include "state/thug_contract.h"

using namespace bm2;

BM2_FUZZ_HARNESS(thugs) {
  const std::vector<ThugContract> contracts = decodeThugsFile(input);
  // The division drops an unfinished record at the end, so two contracts and a few stray bytes
  // must read as two.
  fuzz::require(contracts.size() == input.size() / kThugContractSize, "a whole contract was left unread");
  for (const ThugContract& contract : contracts) {
    // The lengths are inclusive: a target of exactly 30 characters passes.
    fuzz::require(isPlainText(contract.target) && contract.target.size() <= 30, "a target unfit to show");
    fuzz::require(isPlainText(contract.hirer) && contract.hirer.size() <= 36, "a hirer unfit to show");
    fuzz::require(isPlainText(contract.parting) && contract.parting.size() <= 75, "parting words unfit to show");
  }
  const std::vector<std::uint8_t> saved = encodeThugsFile(contracts);
  fuzz::require(saved.size() == contracts.size() * kThugContractSize, "saved contracts are not whole records");
  // The saved bytes are judged by reading them again, not against the input, which may end in a
  // partial record that is never written.
  fuzz::require(decodeThugsFile(saved) == contracts, "a contract changed on its way through the file");
}
