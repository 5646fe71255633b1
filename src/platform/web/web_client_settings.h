#pragma once

#include <cstddef>
#include <string>

namespace platform::web {

// How the network thread talks to servers. Set once at start (WebClient::Configure); a change
// applies to requests sent after it.
struct WebClientSettings {
    // The app's name and version; main passes the build's version.
    std::string userAgent = "addon-catalogue/0.1.0";
    // A server that does not accept the connection in this time fails the request.
    long connectTimeoutMilliseconds = 15000;
    // A transfer slower than lowSpeedLimitBytes per second for lowSpeedTimeSeconds fails
    // instead of hanging forever on a stalled connection; slow but moving links still finish.
    long lowSpeedLimitBytes = 1;
    long lowSpeedTimeSeconds = 30;
    long maxRedirects = 10;
    // Parallel connections to one host; further requests queue inside the client.
    long maxConnectionsPerHost = 8;
    // curl's receive buffer: larger blocks mean fewer writes per megabyte.
    long receiveBufferBytes = 256 * 1024;
    // A CA bundle to trust instead of the system's (tests with their own CA). Certificates are
    // verified either way.
    std::string caBundlePath;
};

}  // namespace platform::web
