// The small designer of report templates: the template as a table of properties, one row
// per value ("detailGrid.columns[2].width" = "1.6"), edited as text; Post writes the table
// back into the report object. A value keeps its type: a number must read as a number, a
// flag as 是/否 (or true/false); a table that does not make a valid template is refused
// with a message and the report object stays as it was.
#pragma once

#include <string>
#include <vector>

namespace report {

class ReportObject;

class TemplateDesigner {
public:
    struct Property {
        std::string path;   // where the value sits in the template
        std::string value;  // the value as text
        enum class Kind { Text, Number, Flag } kind;
    };

    // Takes the report object to edit (not owned) and reads its template.
    void setReport(ReportObject* report);
    ReportObject* report() const { return report_; }

    const std::vector<Property>& properties() const { return properties_; }
    // Changes one value; false for a row that does not exist.
    bool setValue(std::size_t row, std::string value);
    // The row of a path, or -1.
    int find(const std::string& path) const;
    bool modified() const { return modified_; }

    // Commits the edits into the report object. False with a message when a value does
    // not fit its kind or the result is no valid template; nothing is changed then.
    bool post(std::string& error);

private:
    ReportObject* report_ = nullptr;
    std::string original_;
    std::vector<Property> properties_;
    bool modified_ = false;
};

}  // namespace report
