#pragma once
// What a PROFIBUS configuration tool checks when it reads a GSD file of
// revision 5, as a list of problems (empty: the file passes). The checks
// read the text back as such a tool does; they know nothing of how the file
// was written.

#include <string>
#include <string_view>
#include <vector>

namespace braidor::descriptors {

// Checked: CR LF line ends and printable ASCII; "#Profibus_DP" before every
// keyword; blocks (PrmText, ExtUserPrmData, Module, SlotDefinition,
// Unit_Diag_Area) closed and not nested; no keyword twice; the mandatory
// keywords; numbers in their ranges and texts quoted within their length
// limits; a MaxTsdr for every supported baud rate; Modular_Station=1 with
// Max_Module, Max_Input_Len and Max_Output_Len, every module's configuration
// bytes well formed and its lengths within them, the slots within Max_Module
// and their modules defined; parameter definitions, their text references and
// the user parameter bytes consistent; diagnostic areas within
// Max_Diag_Data_Len.
std::vector<std::string> gsd_problems(std::string_view bytes);

}  // namespace braidor::descriptors
