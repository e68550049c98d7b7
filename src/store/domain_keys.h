#pragma once
// The keys of a domain's section of the domains file, as a page binds them: Section fields of a
// key store source made with that domain's section.
#include "store/field_ref.h"

namespace tv {

// The pruning limits: days, 0 for never; at most 3 digits, as the server reads them.
inline constexpr FieldRef kDomainMaxInactive{FieldSource::Section, 0, "MaxInactive", "0", 3};
inline constexpr FieldRef kDomainMaxMessageAge{FieldSource::Section, 1, "MaxMessageAge", "0", 3};
inline constexpr FieldRef kDomainMaxDeletedIMAPMessageAge{FieldSource::Section, 2,
                                                          "MaxDeletedIMAPMessageAge", "0", 3};
inline constexpr FieldRef kDomainRecurseIMAP{FieldSource::Section, 3, "RecurseIMAP", "No", 3};

}  // namespace tv
