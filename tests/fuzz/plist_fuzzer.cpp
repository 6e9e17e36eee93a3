// libFuzzer entry for the particle-file reader: any bytes must give either a config or a reason,
// never a crash, a hang or a runaway allocation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/particles/particle_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    engine::ParticleConfig config;
    std::string why;
    if (engine::parseParticlePlist(xml, config, why)) {
        if (config.maxParticles < 0 || config.maxParticles > 100000)
            __builtin_trap();
        if (config.texture && (config.texture->image().width <= 0 || config.texture->image().height <= 0))
            __builtin_trap();
    } else if (why.empty()) {
        __builtin_trap(); // a refusal always says why
    }
    return 0;
}
