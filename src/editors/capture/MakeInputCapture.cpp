#include "editors/capture/MakeInputCapture.h"

#include "editors/capture/SystemInputCapture.h"

namespace holta::editors {

std::unique_ptr<InputCapture> MakeInputCapture(const std::filesystem::path& inputFolder) {
    return std::make_unique<SystemInputCapture>([inputFolder](platform::evdev::DeviceRoles wanted) {
        return platform::evdev::OpenInputDevices(inputFolder, wanted);
    });
}

} // namespace holta::editors
