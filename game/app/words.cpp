// SPDX-License-Identifier: MIT
#include "game/app/words.h"

#include <map>
#include <utility>

#include "game/app/language.h"

namespace game {

namespace {

using Table = std::map<std::string, std::map<std::string, std::string>>;  // language -> English -> words

// The map is built on the first call and lives until the program ends, so words() can look things
// up through a reference without copying it. The outer key must equal what currentLanguage()
// returns, and the inner key must equal the caller's English text to the letter, dots and capitals
// included. Rewording a text at the call site without changing its key in every language here
// brings back the English with no error.
const Table& table() {
    static const Table all{
        {"fi", {{"Loading...", "Ladataan..."}, {"Rate this app", "Arvioi peli"}, {"More games", "Lisää pelejä"},
                {"Thank you!", "Kiitos!"},
                {"Ads: on", "Mainokset: päällä"}, {"Ads: off", "Mainokset: pois"}}},
        {"cs", {{"Loading...", "Načítání..."}, {"Rate this app", "Ohodnotit hru"}, {"More games", "Další hry"},
                {"Thank you!", "Děkujeme!"},
                {"Ads: on", "Reklamy: zapnuto"}, {"Ads: off", "Reklamy: vypnuto"}}},
        {"ca", {{"Loading...", "Carregant..."}, {"Rate this app", "Valora l'app"}, {"More games", "Més jocs"},
                {"Thank you!", "Gràcies!"},
                {"Ads: on", "Anuncis: sí"}, {"Ads: off", "Anuncis: no"}}},
        {"it", {{"Loading...", "Caricamento..."}, {"Rate this app", "Valuta l'app"}, {"More games", "Altri giochi"},
                {"Thank you!", "Grazie!"},
                {"Ads: on", "Pubblicità: sì"}, {"Ads: off", "Pubblicità: no"}}},
        {"de", {{"Loading...", "Wird geladen..."}, {"Rate this app", "App bewerten"}, {"More games", "Mehr Spiele"},
                {"Thank you!", "Danke!"},
                {"Ads: on", "Werbung: an"}, {"Ads: off", "Werbung: aus"}}},
        {"fr", {{"Loading...", "Chargement..."}, {"Rate this app", "Noter l'appli"}, {"More games", "Plus de jeux"},
                {"Thank you!", "Merci !"},
                {"Ads: on", "Pubs : oui"}, {"Ads: off", "Pubs : non"}}},
        {"es", {{"Loading...", "Cargando..."}, {"Rate this app", "Valora la app"}, {"More games", "Más juegos"},
                {"Thank you!", "¡Gracias!"},
                {"Ads: on", "Anuncios: sí"}, {"Ads: off", "Anuncios: no"}}},
        {"pt", {{"Loading...", "Carregando..."}, {"Rate this app", "Avalie o app"}, {"More games", "Mais jogos"},
                {"Thank you!", "Obrigado!"},
                {"Ads: on", "Anúncios: sim"}, {"Ads: off", "Anúncios: não"}}},
    };
    return all;
}

}  // namespace

// With "fi" current, "Loading..." gives "Ladataan...". The result is a copy, so the caller may
// keep or change it.
std::string words(const std::string& english) {
    auto lang = table().find(currentLanguage());
    // English has no entry of its own: it takes this way out, like any other language the table
    // lacks.
    if (lang == table().end()) return english;
    auto w = lang->second.find(english);
    // A text missing from a language that is listed also falls back to English, so a new text can
    // be used before it is translated.
    return w == lang->second.end() ? english : w->second;
}

}  // namespace game
