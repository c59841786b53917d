#pragma once

#include <string>

// The devices the tests rely on. The interpreter holds a closed standard
// stream open on the null device, and the full-disk tests write to the full
// device; on a machine where either is something else those tests would fail
// in ways that point at the interpreter. Each check answers empty when the
// device is sound, else what is wrong with it.
//
// The null device: a character device that reads empty.
std::string nullDeviceProblem(const std::string& path);
// The full device: a character device that reads NUL bytes and on which every
// write fails for want of space. The write is tried only once the device has
// read like one, so nothing else is ever written to.
std::string fullDeviceProblem(const std::string& path);
