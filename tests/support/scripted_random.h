// Scripts the rules' random draws: raw values handed out in order, then a
// fallback once the script runs out. Installed for the life of the object.
#pragma once

#include "game/random.h"

#include <deque>
#include <initializer_list>

class ScriptedRandom {
public:
    ScriptedRandom()
    {
        values().clear();
        fallback() = 0;
        taken() = 0;
        setRandomSource(next);
    }
    ~ScriptedRandom() { setRandomSource(nullptr); }
    ScriptedRandom(const ScriptedRandom &) = delete;
    ScriptedRandom &operator=(const ScriptedRandom &) = delete;

    void add(std::initializer_list<int> raw) { values().insert(values().end(), raw); }
    void setFallback(int raw) { fallback() = raw; }
    int drawsTaken() const { return taken(); }
    void resetCount() { taken() = 0; }

private:
    static std::deque<int> &values()
    {
        static std::deque<int> script;
        return script;
    }
    static int &fallback()
    {
        static int value = 0;
        return value;
    }
    static int &taken()
    {
        static int count = 0;
        return count;
    }
    static int next()
    {
        ++taken();
        if (values().empty())
            return fallback();
        int value = values().front();
        values().pop_front();
        return value;
    }
};
