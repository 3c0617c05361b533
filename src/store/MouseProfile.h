#pragma once

#include "store/BasicProfile.h"

namespace holta::store {

// Mouse profile: adds "DPIStages", "SystemStages" (mouse form),
// "ReportStages" and the read-only "CorrectInfo".
class CMouseProfiledata : public CBasicProfiledata {
public:
    // Merges the file's stages into the in-memory list: stage i of the file
    // replaces stage i (or is appended); stages beyond the file's count stay.
    // The file's "StageActive" becomes the active stage. Returns the list.
    std::vector<DpiStage> ReadDpiStages();
    void WriteDpiStages(const std::vector<DpiStage>& stages);
    [[nodiscard]] int GetActiveStage() const { return m_activeStage; }
    void SetActiveStage(int index);

    MouseSystemRecord ReadMouseSystem();
    void WriteMouseSystem(const MouseSystemRecord& record);

    std::vector<CorrectEntry> ReadCorrectInfo();

private:
    std::vector<DpiStage> m_stages;
    int m_activeStage = 0;
    MouseSystemRecord m_system;
    std::vector<CorrectEntry> m_correct;
};

} // namespace holta::store
