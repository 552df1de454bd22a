#include "mbus_json.h"

namespace braidor::cli {

nlohmann::json meter_json(const mbus::TSlave_MBus& meter) {
    nlohmann::json records = nlohmann::json::array();
    for (const mbus::TVariable_MBus& r : meter.List_Var) {
        records.push_back({{"dif", r.DIF},
                           {"dife", r.DIFE},
                           {"vif", r.VIF},
                           {"vife", r.VIFE},
                           {"storage_number", r.storage_number},
                           {"tariff", r.tarif},
                           {"subunit", r.device},
                           {"function", r.FunctionFieldStr},
                           {"data_coding", r.DataFieldStr},
                           {"description", r.Desc_Type_Data},
                           {"vif_ascii", r.VIF_ASCII},
                           {"value", r.ValueStr},
                           {"type_data", r.type_data},
                           {"vife_index", r.Type_Data_Vife}});
    }
    return {{"meter",
             {{"primary_address", meter.Primary_Addresss},
              {"secondary_address", meter.Secondary_Addresss},
              {"manufacturer", meter.descManufacture},
              {"version", meter.Version},
              {"medium", meter.descmedium},
              {"status", meter.Status}}},
            {"records", std::move(records)}};
}

}  // namespace braidor::cli
