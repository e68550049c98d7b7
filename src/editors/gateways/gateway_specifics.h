#pragma once
// The gateway editor's "Domain Settings" page: the gateway's name (a new one renames its
// section), message directory, attachment extraction, scheduled delivery (the directory joins or
// leaves the server's queue list) and storage format.
#include "editors/gateways/gateway_pages.h"
#include "shell/bound_page.h"

#include <string>

namespace tv {

class GatewaySource;
class TvUserLibrary;

class GatewaySpecifics : public BoundPage {
    Q_OBJECT

  public:
    GatewaySpecifics(Prompter& prompter, GatewaySource& source, ChoiceSource* choices,
                     GatewayNames names, const TvUserLibrary& users);

    // As the page was last left (checked, the directory ending in a backslash).
    const std::string& name() { return record().text("Name"); }
    const std::string& directory() { return record().text("Messages"); }

  protected:
    std::string save() override;

  private:
    // Whether the directory is on the queue list afterwards.
    bool joinQueue(const std::string& directory) const;

    GatewayNames names_;
    const TvUserLibrary& users_;
};

}  // namespace tv
