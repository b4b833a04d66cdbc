#pragma once
// Save texts as the object serializer writes them, for the tests of this area.
#include <string>
#include <string_view>

namespace fixtures {

inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

// One user, one record without position, car time 12.5 (no byte-order mark).
inline const std::string kOneRecordXml =
    R"(<?xml version="1.0" encoding="utf-8"?><UserSerializedData xmlns:xsd="http://www.w3.org/2001/XMLSchema" )"
    R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><_users><User><_list><Data><_id>3</_id>)"
    R"(<_position xsi:nil="true" /><_duration>12.5</_duration><Id>3</Id><Position xsi:nil="true" />)"
    R"(<Duration>12.5</Duration></Data></_list><_roadmapCarLastPosition>12.5</_roadmapCarLastPosition></User>)"
    R"(</_users></UserSerializedData>)";

// kBom + kOneRecordXml, encrypted under the default key and Base64-encoded by
// an independent tool (openssl enc -aes-256-ecb | base64 -w0).
inline const std::string kOneRecordEncrypted =
    "LVXKoSfXKJnY2M8lyjcuNuDW1sF+VBvZOhyDWyerGnFJFR4c3wG6OeFw1nOiAd//eLEaWK40RujQ"
    "t9vmmn7WgdjWGEoJbLBEhg6YHVNt5EjkdGHr1tbjS99j5Wen8ekWBlQLZqk4VgL54kSpShq9eGO9"
    "fA6HKOWgJFgwok2NwhaCCrfe+IbM4T2W+dCgi7SumgBXZsf9gWeG9Jox/mCqf0p/Pbx4mnR0ctec"
    "pRG9Ro5diit+XV7FNKQGp/Ju8sAR8iW/H3ILe6AUEqFl7qh2MdDbSTZYw+Tcqato63CdcLPzxaCK"
    "F/UzvSwQOYxC3M9cCPLv9LvEDdQvFpLhVSl+A7YBoUQvo/naxDKJAo1ywA7Q20k2WMPk3KmraOtw"
    "nXCz2zkH0PntPeXtJ2NEVBZKO2m+szb4+QU3s1mh/0kTfugS8NK6xrtAUmo9wJbECqMZAJTm5TcK"
    "5gWUSL9GnKwUnkOrdvuTpQ+24IgxovoAMlPK6oemtCZKzoFsSxdzSVxpsm0ihtdxzcfYlWG4dple"
    "X/x/vFj3FAw+OBFasxPRnbfvznjv5HialLqdpOQvtzQ5";

inline std::string document(std::string_view users) {
    return std::string(R"(<?xml version="1.0" encoding="utf-8"?><UserSerializedData xmlns:xsd="http://www.w3.org/2001/XMLSchema" )"
                       R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)") +
           std::string(users) + "</UserSerializedData>";
}

}  // namespace fixtures
