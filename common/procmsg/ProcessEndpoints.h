#pragma once

// Endpoint names of the process protocol: the sender and receiver fields of a line.
namespace ProcessEndpoints {
constexpr const char kCorvane[] = "Corvane";
constexpr const char kClient[] = "Tovira";
constexpr const char kWeb[] = "webprocess";
constexpr const char kConsoleWeb[] = "console_webprocess";
constexpr const char kCrmWeb[] = "crm_webprocess";
constexpr const char kRecordWeb[] = "record_webprocess";
constexpr const char kReportWeb[] = "report_webprocess";
constexpr const char kPhoneHelper[] = "ViVivuzOra";
} // namespace ProcessEndpoints
