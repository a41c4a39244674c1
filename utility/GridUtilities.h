// Two-dimensional grids of the generic utilities: a rectangular grid indexed [row, column] and
// copies of one of its rows or columns. An index outside the grid throws std::out_of_range.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tandrel::Utility::GenericUtilities {

template <class T>
class Grid2D {
public:
    Grid2D() = default;
    Grid2D(size_t rows, size_t columns, const T& value = T{})
        : rows_(rows), columns_(columns), cells_(rows * columns, value) {}
    size_t rows() const { return rows_; }
    size_t columns() const { return columns_; }
    T& at(size_t row, size_t column) { return cells_[Index(row, column)]; }
    const T& at(size_t row, size_t column) const { return cells_[Index(row, column)]; }

private:
    size_t Index(size_t row, size_t column) const {
        if (row >= rows_ || column >= columns_)
            throw std::out_of_range("grid index [" + std::to_string(row) + ", " + std::to_string(column) +
                                    "] outside " + std::to_string(rows_) + " x " + std::to_string(columns_));
        return row * columns_ + column;
    }
    size_t rows_ = 0, columns_ = 0;
    std::vector<T> cells_;
};

namespace Extensions {

// As many elements as the grid has columns: element i = grid[row, i].
template <class T>
std::vector<T> GetRowCopy(const Grid2D<T>& grid, size_t row) {
    if (row >= grid.rows()) throw std::out_of_range("grid row " + std::to_string(row) + " outside the grid");
    std::vector<T> out;
    out.reserve(grid.columns());
    for (size_t i = 0; i < grid.columns(); ++i) out.push_back(grid.at(row, i));
    return out;
}

// As many elements as the grid has rows: element i = grid[i, column].
template <class T>
std::vector<T> GetColumnCopy(const Grid2D<T>& grid, size_t column) {
    if (column >= grid.columns())
        throw std::out_of_range("grid column " + std::to_string(column) + " outside the grid");
    std::vector<T> out;
    out.reserve(grid.rows());
    for (size_t i = 0; i < grid.rows(); ++i) out.push_back(grid.at(i, column));
    return out;
}

}  // namespace Extensions
}  // namespace Tandrel::Utility::GenericUtilities
