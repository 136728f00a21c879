<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ErrorBox</name>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>ImageFormats</name>
    <message>
        <source>Icône</source>
        <translation>Icône</translation>
    </message>
    <message>
        <source>Metafile</source>
        <translation>Métafichier</translation>
    </message>
    <message>
        <source>Portable map</source>
        <translation>Portable map</translation>
    </message>
</context>
<context>
    <name>KeyNames</name>
    <message>
        <source>Shift</source>
        <translation>Maj</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Verr Maj</translation>
    </message>
    <message>
        <source>Print Screen</source>
        <translation>Impr écran</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Num *</source>
        <translation>Num *</translation>
    </message>
    <message>
        <source>Num +</source>
        <translation>Num +</translation>
    </message>
    <message>
        <source>Num -</source>
        <translation>Num -</translation>
    </message>
    <message>
        <source>Num Del</source>
        <translation>Num Suppr</translation>
    </message>
    <message>
        <source>Num /</source>
        <translation>Num /</translation>
    </message>
    <message>
        <source>Num Lock</source>
        <translation>Verr num</translation>
    </message>
    <message>
        <source>Scroll Lock</source>
        <translation>Arrêt défil</translation>
    </message>
    <message>
        <source>Left Windows</source>
        <translation>Windows gauche</translation>
    </message>
    <message>
        <source>Right Windows</source>
        <translation>Windows droite</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>%1
The folder does not exist.</source>
        <translation>%1
Le dossier n&apos;existe pas.</translation>
    </message>
</context>
<context>
    <name>vantel::TAProposForm</name>
    <message>
        <source>关于 Vantel</source>
        <translation>À propos de Vantel</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>vantel::TFrmVantel</name>
    <message>
        <source>Reflection generator</source>
        <translation>Générateur de reflets</translation>
    </message>
    <message>
        <source>Number of images<byte value="xd"/>making up animation</source>
        <translation>Nombre d&apos;images<byte value="xd"/>composant l&apos;animation</translation>
    </message>
    <message>
        <source>Height of the reflection in proportion to<byte value="xd"/>the height of the original image</source>
        <translation>Hauteur du reflet en proportion<byte value="xd"/>de la hauteur de l&apos;image d&apos;origine</translation>
    </message>
    <message>
        <source>Exporting image %1</source>
        <translation>Exportation de l&apos;image %1</translation>
    </message>
    <message>
        <source>Stopping the export…</source>
        <translation>Arrêt de l&apos;exportation…</translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>打开按钮</source>
        <translation>Bouton Ouvrir</translation>
    </message>
    <message>
        <source>动画按钮</source>
        <translation>Bouton Animation</translation>
    </message>
    <message>
        <source>保存按钮</source>
        <translation>Bouton Enregistrer</translation>
    </message>
    <message>
        <source>图像 :</source>
        <translation>Images :</translation>
    </message>
    <message>
        <source>高度 (%) :</source>
        <translation>Hauteur (%) :</translation>
    </message>
    <message>
        <source>透视图</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>倒影图</source>
        <translation>Régulier</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>Ouvrir...</translation>
    </message>
    <message>
        <source>输出...</source>
        <translation>Exporter...</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>动画</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>慢速</source>
        <translation>Lente</translation>
    </message>
    <message>
        <source>中等</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>快速</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>波纹类型</source>
        <translation>Longueur d&apos;onde</translation>
    </message>
    <message>
        <source>短波</source>
        <translation>Courte</translation>
    </message>
    <message>
        <source>中波</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>长波</source>
        <translation>Longue</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>官方网站</source>
        <translation>Site officiel</translation>
    </message>
    <message>
        <source>关于 Vantel</source>
        <translation>À propos de Vantel</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50 %</translation>
    </message>
    <message>
        <source>25%</source>
        <translation>25 %</translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom arrière</translation>
    </message>
</context>
</TS>
