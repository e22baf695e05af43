#pragma once
#include <memory>
#include <string>
#include <vector>

#include "mainwin/app_context.h"
#include "platform/result.h"
#include "records/flock_record.h"
#include "records/record_fit.h"

namespace ruvezuv {

// A record file as read: where it came from, its bytes, and what they say.
struct RecordFile {
    std::string path;
    std::string text;
    FlockRecord record;
};

// Every record file read whole before anything runs; the first that cannot be used is named.
Result<std::vector<RecordFile>> ReadRecordFiles(FileSystem& files, const std::vector<std::string>& paths);
std::vector<FlockRecord> RecordsOf(const std::vector<RecordFile>& files);

// The Location's diet table calculated as it stands (a "Calculate" the user sees): the state every
// fitted run starts from. Fails, with the messages the run gave, when it does not complete.
Result<std::shared_ptr<const ModelState>> PrepareForRecords(AppContext& ctx);

// Keeps the records in the data folder's records/LOCATION/ (a different record already kept under a
// file name is never written over: nothing is saved then), then saves the Location on screen, through
// the save's own questions, with the fitted curves. True when both were written.
Result<bool> SaveFittedLocation(AppContext& ctx, const CurveFactors& factors,
                                const std::vector<RecordFile>& files);

}  // namespace ruvezuv
