/*
 * Turns one scanned meter into JSON: an object with a "meter" block holding its addresses,
 * manufacturer, version, medium and status, plus a "records" array with one object per decoded
 * record in list order.
 */
#include "mbus_json.h"

namespace braidor::cli {

nlohmann::json meter_json(const mbus::TSlave_MBus& meter) {
    nlohmann::json records = nlohmann::json::array();
    for (const mbus::TVariable_MBus& r : meter.List_Var) {
        // Text fields are written through view(), and some keys are renamed: tarif becomes tariff
        // and device becomes subunit.
        records.push_back({{"dif", r.DIF.view()},
                           {"dife", r.DIFE.view()},
                           {"vif", r.VIF},
                           {"vife", r.VIFE.view()},
                           {"storage_number", r.storage_number},
                           {"tariff", r.tarif},
                           {"subunit", r.device},
                           {"function", r.FunctionFieldStr.view()},
                           {"data_coding", r.DataFieldStr.view()},
                           {"description", r.Desc_Type_Data.view()},
                           {"vif_ascii", r.VIF_ASCII.view()},
                           {"value", r.ValueStr.view()},
                           {"type_data", r.type_data},
                           {"vife_index", r.Type_Data_Vife}});
    }
    // The manufacturer and medium entries take the descriptive fields, not the manufacturer code
    // that print_meters also shows.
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
