#pragma once
// The domain gateways of Gateways.dat: one section per gateway, named after its domain. What
// other editors ask about a gateway, the limits of its IP list, and the keys its editor binds.
#include "store/field_ref.h"
#include "store/key_store.h"

#include <string>
#include <string_view>

namespace tv {

// A gateway is defined for that name when its section holds a non-empty Present key.
bool isGatewayDefined(KeyStore& store, std::string_view name);

// What the address classification and the account editor learn of a gateway.
struct GatewayLookup {
    bool present = false;
    std::string messages;  // the message directory, ending in a backslash (empty: none)
    std::string files;     // the file directory: the message directory's "Files\"
    bool autoExtract = true;
    std::string mbf = "RFC822";
};
GatewayLookup lookUpGateway(KeyStore& store, std::string_view name);

// The ETRN/ATRN IP list: numbered keys "Ip0", "Ip1", ... of the gateway's section.
inline constexpr std::string_view kGatewayIpPrefix = "Ip";
inline constexpr std::size_t kGatewayIpMaxLen = 255;
inline constexpr std::size_t kGatewayIpMaxEntries = 5000;

// The keys of a gateway's section, as its editor binds them (Section fields).
namespace gateway {
// Written Yes on every save of the gateway's own settings: what makes the section a gateway.
inline constexpr FieldRef kPresent{FieldSource::Section, 29, "Present", "", 3};
inline constexpr FieldRef kMessages{FieldSource::Section, 0, "Messages", "", 89};
inline constexpr FieldRef kAutoExtract{FieldSource::Section, 1, "AutoExtract", "No", 3};
inline constexpr FieldRef kAutoSpool{FieldSource::Section, 2, "AutoSpool", "No", 3};
inline constexpr FieldRef kMbf{FieldSource::Section, 3, "MBF", "RFC822", 254};
inline constexpr FieldRef kForwardToHost{FieldSource::Section, 4, "ForwardToHost", "No", 3};
inline constexpr FieldRef kForwardHost{FieldSource::Section, 5, "ForwardHost", "", 255};
inline constexpr FieldRef kForwardToAddress{FieldSource::Section, 6, "ForwardToAddress", "No", 3};
inline constexpr FieldRef kForwardAddress{FieldSource::Section, 7, "ForwardAddress", "", 255};
inline constexpr FieldRef kForwardAs{FieldSource::Section, 8, "ForwardAs", "", 255};
inline constexpr FieldRef kForwardPort{FieldSource::Section, 9, "ForwardPort", "25", 4};
inline constexpr FieldRef kKeepLocalCopy{FieldSource::Section, 10, "KeepLocalCopy", "Yes", 3};
inline constexpr FieldRef kEnableETRN{FieldSource::Section, 11, "EnableETRN", "No", 3};
inline constexpr FieldRef kUseSpecificHost{FieldSource::Section, 12, "UseSpecificHost", "Yes", 3};
inline constexpr FieldRef kETRNHost{FieldSource::Section, 13, "ETRNHost", "", 255};
inline constexpr FieldRef kTreatAsForeign{FieldSource::Section, 14, "TreatAsForeign", "Yes", 3};
inline constexpr FieldRef kUseAnyHost{FieldSource::Section, 15, "UseAnyHost", "No", 3};
inline constexpr FieldRef kETRNPort{FieldSource::Section, 16, "ETRNPort", "25", 4};
// Read as HonorIPs and IgnoreIPs too: key names ignore letter case.
inline constexpr FieldRef kHonorIps{FieldSource::Section, 17, "HonorIps", "Yes", 3};
inline constexpr FieldRef kIgnoreIps{FieldSource::Section, 18, "IgnoreIps", "No", 3};
inline constexpr FieldRef kUseAUTH{FieldSource::Section, 19, "UseAUTH", "No", 3};
inline constexpr FieldRef kEnableATRN{FieldSource::Section, 20, "EnableATRN", "No", 3};
inline constexpr FieldRef kAUTHAlwaysValid{FieldSource::Section, 21, "AUTHAlwaysValid", "Yes", 3};
// Kept as the server reads it: in the clear. The editor masks it and nothing logs it.
inline constexpr FieldRef kSharedSecret{FieldSource::Section, 22, "SharedSecret", "", 19};
inline constexpr FieldRef kApplyQuotas{FieldSource::Section, 23, "ApplyQuotas", "No", 3};
inline constexpr FieldRef kMaxMessageCount{FieldSource::Section, 24, "MaxMessageCount", "0", 4};
inline constexpr FieldRef kMaxDiskSpace{FieldSource::Section, 25, "MaxDiskSpace", "0", 6};
inline constexpr FieldRef kSendWarning{FieldSource::Section, 26, "SendWarning", "No", 3};
inline constexpr FieldRef kSendWarningTo{FieldSource::Section, 27, "SendWarningTo", "", 255};
inline constexpr FieldRef kSendWarningFrom{FieldSource::Section, 28, "SendWarningFrom", "", 255};

// Values a gateway source makes of the section (gateway_source.h): the section's name, the IP
// list as a multi-string, and the two radio choices over pairs of flags.
inline constexpr FieldRef kName{FieldSource::Derived, 0, "Name", "", 254};
inline constexpr FieldRef kIps{FieldSource::Derived, 1, "Ip", "", kGatewayIpMaxLen};
inline constexpr FieldRef kSpoolTo{FieldSource::Derived, 2, "SpoolTo", "UseSpecificHost", 16};
inline constexpr FieldRef kIpAnswer{FieldSource::Derived, 3, "IpAnswer", "HonorIps", 16};
}  // namespace gateway

}  // namespace tv
