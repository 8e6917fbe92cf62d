// The records of a plot file (ZIV.PLT), each without its CR LF.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace ziv::test_support {

using Records = std::vector<std::string>;

// The records ended by CR LF; the bytes after the last one, if any, go to rest.
inline Records split_records(const std::string& text, std::string* rest = nullptr) {
    Records records;
    std::size_t start = 0, end;
    while ((end = text.find("\r\n", start)) != std::string::npos) {
        records.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (rest)
        *rest = text.substr(start);
    return records;
}

// The records of a plot file; every one must end in CR LF.
inline Records records_of(const std::string& bytes) {
    std::string rest;
    Records records = split_records(bytes, &rest);
    if (!rest.empty())
        ADD_FAILURE() << "record without CR LF at the end of the file: " << rest;
    return records;
}

// The seven records that begin every plot file: the plotter's set-up and the paper's frame.
inline const Records& opening_records() {
    static const Records r = {"\x1b(;IN;SC;PU;VS35;PU;SP1",
                              "PA    0,   0;PD",
                              "PA10603,   0",
                              "PA10603,7721",
                              "PA    0,7721",
                              "PA    0,   0",
                              "LT;PU"};
    return r;
}

inline bool has_record(const Records& records, const std::string& record) {
    return std::find(records.begin(), records.end(), record) != records.end();
}

// A plotter position "PA x,y" as the plot file writes it.
inline std::string position_record(int x, int y) {
    char text[32];
    std::snprintf(text, sizeof text, "PA%5d,%4d", x, y);
    return text;
}

// The record of a label with this text.
inline std::string label_record(const std::string& text) {
    return "LB" + text + "\x03;PU";
}

// Dots: a pen-down and pen-up at one position.
inline std::size_t count_dots(const Records& records) {
    return std::count_if(records.begin(), records.end(), [](const std::string& r) {
        return r.size() > 6 && r.compare(r.size() - 6, 6, ";PD;PU") == 0;
    });
}

} // namespace ziv::test_support
