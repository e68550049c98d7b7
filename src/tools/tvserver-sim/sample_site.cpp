/*
 * Derives a generated site's sample domains and accounts from an account index alone, so the same
 * index always gives the same mailbox, domain, name, password and hidden flag. domains() exposes
 * the fixed table with the primary domain first. account() treats index 0 as the system account.
 * It builds every other person by mixed-radix arithmetic over two 32-entry name tables, and adds a
 * number to the mailbox once all name pairs are used.
 */
#include "tools/tvserver-sim/sample_site.h"

#include <array>

#include "common/strings.h"

namespace tv::sim::sample {

namespace {

// Entry 0 must stay the primary domain: account() sends index%10 values 0–6 there and maps 7, 8
// and 9 to entries 1, 2 and 3.
constexpr std::array<Domain, 4> kDomains = {{
    {kPrimaryDomain, "192.0.2.10"},
    {"sales.example.test", "192.0.2.11"},
    {"example.org", "192.0.2.12"},
    {"branch.example.net", "192.0.2.13"},
}};

constexpr std::array<std::string_view, 32> kFirstNames = {
    "Ada",   "Bruno", "Carla", "Dmitri",  "Elena", "Farid", "Greta",  "Hiro",
    "Ines",  "Jonas", "Keiko", "Liam",    "Mira",  "Nils",  "Olga",   "Pavel",
    "Quinn", "Rosa",  "Sven",  "Tanja",   "Umar",  "Vera",  "Walter", "Xenia",
    "Yusuf", "Zofia", "Anton", "Beatriz", "Chen",  "Dalia", "Emil",   "Fiona"};
constexpr std::array<std::string_view, 32> kLastNames = {
    "Abbott",  "Berger", "Castro",  "Dietz",     "Eriksen", "Fischer", "Garcia", "Hansen",
    "Ibsen",   "Jansen", "Kovacs",  "Lindqvist", "Moreau",  "Novak",   "Olsen",  "Petrov",
    "Quiroga", "Rossi",  "Schmidt", "Tanaka",    "Ulrich",  "Varga",   "Weber",  "Xu",
    "Yilmaz",  "Zeller", "Almeida", "Brandt",    "Costa",   "Duval",   "Engel",  "Ferreira"};

}  // namespace

std::span<const Domain> domains() {
    return kDomains;
}

Account account(std::size_t index) {
    Account result;
    if (index == 0) {
        result.mailbox = "Tervane";
        result.domain = kPrimaryDomain;
        result.fullName = "Tervane System";
        result.password = "system-0";
        result.hidden = true;
        return result;
    }
    // People start at index 1. Example: index 1059 gives person 1058, first 1058%32=2 "Carla",
    // last (1058/32=33)%32=1 "Berger", round 1058/1024=1, so the mailbox is "carla.berger2".
    const std::size_t person = index - 1;
    const std::string_view first = kFirstNames[person % kFirstNames.size()];
    const std::string_view last = kLastNames[(person / kFirstNames.size()) % kLastNames.size()];
    const std::size_t round = person / (kFirstNames.size() * kLastNames.size());
    result.mailbox = toLower(first) + "." + toLower(last);
    if (round > 0) result.mailbox += std::to_string(round + 1);
    // Seven in ten in the primary domain, the rest spread over the secondary ones.
    const std::size_t spread = index % 10;
    // Index 1059 gives spread 9, which selects kDomains[3], branch.example.net.
    result.domain = kDomains[spread < 7 ? 0 : spread - 6].name;
    result.fullName = std::string(first) + " " + std::string(last);
    // Index 1059 gives "cberger" plus 1059%97=89, that is "cberger89"; the suffix repeats every 97
    // indexes.
    result.password = toLower(first.substr(0, 1)) + toLower(last) + std::to_string(index % 97);
    // Every fiftieth person is hidden; index 0 returned earlier and is hidden there.
    result.hidden = index % 50 == 0;
    return result;
}

}  // namespace tv::sim::sample
