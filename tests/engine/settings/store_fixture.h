/*
 * Gives each test its own temporary folder and store path, and gathers the text of engine log
 * messages in logLines. SetUp creates the folder and installs the log sink; TearDown undoes both,
 * so derived fixtures that override them must call these versions too.
 */
#pragma once
// A fresh folder for one settings store file, and the engine log caught line by line.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/test_assets.h"

namespace engine::fixtures {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "glimmoto-settings-XXXXXX").string();
        // mkdtemp replaces the X's in place, so tmpl holds the real folder name only after this
        // call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "settings.db").string();
        engine::setLogSink([this](engine::LogChannel, std::string_view, std::string_view text) {
            logLines.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink captures this, so it must go before the fixture is destroyed.
        engine::setLogSink(nullptr);
        std::error_code ec;
        // With an error code, a failed removal does not throw.
        std::filesystem::remove_all(dir, ec);
    }
    static void writeFile(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // The full name is needed: a bare readFile here would call itself.
    static std::string readFile(const std::string& p) { return engine::fixtures::readFile(p); }
    // Files in the folder whose name holds text.
    std::vector<std::string> filesNamed(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().find(text) != std::string::npos)
                out.push_back(entry.path().filename().string());
        return out;
    }
    bool logged(const std::string& text) const {
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::filesystem::path dir;
    std::string path;
    std::vector<std::string> logLines;
};

} // namespace engine::fixtures
