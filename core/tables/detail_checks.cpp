/*
 * Runs the OK-time checks of the CAN frame info and the DeviceNet offsets over a project's files
 * and stops at the first failure. Each model is loaded only if the product uses its file and the
 * file exists. A problem found while loading takes precedence over the model's own check.
 */
#include "tables/detail_checks.h"

#include <filesystem>

#include "app/project_files.h"
#include "tables/can_frame_info.h"
#include "tables/devicenet_offsets.h"

namespace braidor::tables {
namespace {

bool exists(const app::ProjectFiles& files, app::ProjectFile file) {
    const auto path = files.path(file);
    std::error_code ec;
    // With the error_code overload, a file system error makes exists return false instead of
    // throwing, so the file counts as absent.
    return path && std::filesystem::exists(*path, ec);
}

Status first_problem_or(const std::vector<std::string>& problems, const Status& checked) {
    if (!problems.empty()) return Failure{-1, problems.front()};
    return checked;
}

}  // namespace

Status check_detail_files(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts) {
    // Both the receive and the send file are gated by the CanRecInfo test alone, and a file absent
    // from disk is skipped rather than reported.
    if (app::uses_project_file(product_code, app::ProjectFile::CanRecInfo)) {
        for (const auto& [direction, file] : {std::pair{CanDirection::receive, app::ProjectFile::CanRecInfo},
                                              std::pair{CanDirection::send, app::ProjectFile::CanSendInfo}}) {
            if (!exists(files, file)) continue;
            CanFrameInfo info(direction, product_code);
            const auto problems = info.load(files);
            if (Status checked = first_problem_or(problems, info.check(texts)); !checked) return checked;
        }
    }
    if (app::uses_project_file(product_code, app::ProjectFile::DNetMDefOff) &&
        exists(files, app::ProjectFile::DNetMDefOff)) {
        DeviceNetOffsets offsets;
        const auto problems = offsets.load(files);
        if (Status checked = first_problem_or(problems, offsets.check(texts)); !checked) return checked;
    }
    return Status::success();
}

}  // namespace braidor::tables
