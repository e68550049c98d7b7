#include "editors/gateways/gateway_specifics.h"

#include "store/gateway_source.h"
#include "store/gateways.h"
#include "store/tvuser_loader.h"

namespace tv {

namespace {

constexpr int kGatewayQueue = 1;

}  // namespace

GatewaySpecifics::GatewaySpecifics(Prompter& prompter, GatewaySource& source, ChoiceSource* choices,
                                   GatewayNames names, const TvUserLibrary& users)
    : BoundPage(
          QStringLiteral("Domain Settings"), prompter, source, gatewaySpecificsBindings(),
          [this](BindingRecord& record, Prompter& p) {
              return gatewaySpecificsRules(record, p, names_);
          },
          choices),
      names_(std::move(names)),
      users_(users) {}

bool GatewaySpecifics::joinQueue(const std::string& directory) const {
    return users_.isLoaded() &&
           users_.api().TV_AddToQueueList(directory.c_str(), kGatewayQueue, 0) == 1;
}

// The server's own "QRoute.rte" in the directory is not removed on joining the queue list: the
// directory is a path on the server, not here.
std::string GatewaySpecifics::save() {
    if (!record().anyChanged()) return {};
    const std::string directory = record().text(gateway::kMessages.name);
    if (record().text(gateway::kName.name).empty()) {
        // Nothing is stored for a gateway without a name: the source refuses the save.
    } else if (record().flag(gateway::kAutoSpool.name)) {
        // Refused by the queue list, the flag stays as it was.
        if (!joinQueue(directory))
            record().setText(gateway::kAutoSpool.name, source().read(gateway::kAutoSpool));
    } else if (users_.isLoaded()) {
        users_.api().TV_RemoveFromQueueList(directory.c_str(), kGatewayQueue);
    }
    source().write(gateway::kName, record().text(gateway::kName.name));
    source().write(gateway::kPresent, "Yes");
    return BoundPage::save();
}

}  // namespace tv
