// Turning any exception into a message the user can read.
#include "core/error.h"

#include <exception>
#include <new>

namespace core {

std::string CurrentExceptionMessage() {
    try {
        throw;
    } catch (const Error& e) {
        return e.what();
    } catch (const std::bad_alloc&) {
        return "Недостаточно памяти для выполнения команды.";
    } catch (const std::exception& e) {
        return std::string("Внутренняя ошибка программы: ") + e.what();
    } catch (...) {
        return "Внутренняя ошибка программы.";
    }
}

}  // namespace core
