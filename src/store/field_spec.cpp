/*
 * Builds a FieldSpec from a declared setting, taking its key, default and length from that
 * setting's table entry.
 */
#include "store/field_spec.h"

namespace tv {

FieldSpec::FieldSpec(Setting setting)
    : source(FieldSource::Setting),
      id(static_cast<int>(setting)),
      name(settingDef(setting).key),
      def(settingDef(setting).def),
      maxLen(settingDef(setting).maxLen) {}

}  // namespace tv
