#pragma once

#include <string>

namespace platform::ads_sdk {

// A failed load or show of the first network: a code and a description.
class AdmobAdError {
public:
    // Load error codes, as the network numbers them.
    static constexpr int InternalError = 0;
    static constexpr int InvalidRequest = 1;
    static constexpr int NetworkError = 2;
    static constexpr int NoFill = 3;
    // Show error codes.
    static constexpr int AdNotReady = 4;
    static constexpr int AdAlreadyUsed = 5;

    AdmobAdError(int code, std::string message) : _code(code), _message(std::move(message)) {}

    int GetCode() const { return _code; }
    const std::string& GetMessage() const { return _message; }

private:
    int _code;
    std::string _message;
};

}  // namespace platform::ads_sdk
