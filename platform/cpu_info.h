#pragma once

#include <string>
#include <string_view>

// Names the processor this program runs on, from /proc/cpuinfo.
namespace corvalinth::platform {

// The model of the first processor in a /proc/cpuinfo text: "model name"
// (x86 and most others), else "Hardware", "cpu model", "Model" or "cpu"
// (ARM boards, MIPS, POWER). Empty when none of them is there.
std::string processorModel(std::string_view cpuinfo);

// "<model> (<machine>)", for example "AMD EPYC 7B13 (x86_64)"; the machine
// name alone when /proc/cpuinfo names no model, "unknown" when even that fails.
std::string processorName();

} // namespace corvalinth::platform
