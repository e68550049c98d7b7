/*
 * Builds a FieldRef from each kind of declaration by copying the source and numeric id, plus the
 * name, default and length from that declaration's table entry. A page can therefore bind a
 * Setting, an AccountField or a ListProperty in the same way.
 */
#include "store/field_ref.h"

namespace tv {

FieldRef::FieldRef(Setting setting)
    : source(FieldSource::Setting),
      id(static_cast<int>(setting)),
      name(settingDef(setting).key),
      def(settingDef(setting).def),
      maxLen(settingDef(setting).maxLen) {}

FieldRef::FieldRef(AccountField field)
    : source(FieldSource::Account),
      id(static_cast<int>(field)),
      name(accountFieldDef(field).name),
      def(accountFieldDef(field).def),
      maxLen(accountFieldDef(field).maxLen) {}

FieldRef::FieldRef(ListProperty property)
    : source(FieldSource::List),
      id(static_cast<int>(property)),
      name(listPropertyDef(property).key),
      def(listPropertyDef(property).def),
      maxLen(listPropertyDef(property).maxLen) {}

}  // namespace tv
