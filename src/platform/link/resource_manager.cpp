#include "platform/link/resource_manager.h"

#include "platform/link/gpib_session.h"
#include "platform/link/resource_name.h"
#include "platform/link/serial_ports.h"
#include "platform/link/serial_session.h"
#include "platform/link/socket_session.h"
#include "platform/link/usbtmc_session.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <filesystem>

namespace vk::link {

Status openResource(const std::string& resource, std::unique_ptr<Session>& out, int openTimeoutMs) {
    const auto name = parseResourceName(resource);
    if (!name) return kErrorInvalidResource;
    switch (name->kind) {
    case ResourceName::Kind::Serial: {
        const auto path = name->devicePath.empty() ? serialDevicePath(name->portNumber)
                                                   : std::optional<std::string>(name->devicePath);
        if (!path) return kErrorResourceNotFound;
        return openSerialSession(*path, resource, out);
    }
    case ResourceName::Kind::Tcp:
        return openTcpSession(name->host, name->port, openTimeoutMs, resource, out);
    case ResourceName::Kind::Udp:
        return openUdpSession(name->host, name->port, resource, out);
    case ResourceName::Kind::Gpib:
        return openGpibSession(name->board, name->primaryAddress, name->secondaryAddress, resource, out);
    case ResourceName::Kind::Usb:
        for (const auto& device : listUsbtmcDevices()) {
            const bool serialMatches = device.serialNumber == name->serialNumber ||
                                       std::filesystem::path(device.node).filename() == name->serialNumber;
            if (device.vendorId == name->vendorId && device.productId == name->productId && serialMatches)
                return openUsbtmcSession(device.node, resource, out);
        }
        return kErrorResourceNotFound;
    }
    return kErrorInvalidResource;
}

Status ResourceManager::open(const std::string& resource, std::unique_ptr<Session>& out, int openTimeoutMs) {
    return openResource(resource, out, openTimeoutMs);
}

std::vector<SerialPortInfo> ResourceManager::serialPorts() {
    std::vector<SerialPortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortInfo port;
        port.path = info.systemLocation().toStdString();
        if (info.hasVendorIdentifier()) port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier()) port.productId = info.productIdentifier();
        port.serialNumber = info.serialNumber().toStdString();
        ports.push_back(std::move(port));
    }
    std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return ports;
}

std::vector<std::string> ResourceManager::findUsbRaw(std::uint16_t vendorId) {
    std::vector<std::string> names;
    for (const auto& device : listUsbtmcDevices())
        if (device.vendorId == vendorId) names.push_back(usbResourceName(device));
    return names;
}

} // namespace vk::link
