<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ErrorBox</name>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>全部跳过</source>
        <translation>Tout ignorer</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>ExportKinds</name>
    <message>
        <source>BMP 连续</source>
        <translation>Séquence BMP</translation>
    </message>
    <message>
        <source>JPG 连续</source>
        <translation>Séquence JPG</translation>
    </message>
    <message>
        <source>GIF 动画</source>
        <translation>Animation GIF</translation>
    </message>
    <message>
        <source>AVI 剪辑</source>
        <translation>Clip AVI</translation>
    </message>
    <message>
        <source>MP4 视频</source>
        <translation>Vidéo MP4</translation>
    </message>
    <message>
        <source>WebM 视频</source>
        <translation>Vidéo WebM</translation>
    </message>
    <message>
        <source>WebP 动画</source>
        <translation>Animation WebP</translation>
    </message>
    <message>
        <source>APNG 动画</source>
        <translation>Animation APNG</translation>
    </message>
</context>
<context>
    <name>Failures</name>
    <message>
        <source>this is the picture itself</source>
        <translation>c&apos;est l&apos;image elle-même</translation>
    </message>
    <message>
        <source>the test page would replace the picture</source>
        <translation>la page de test remplacerait l&apos;image</translation>
    </message>
    <message>
        <source>the test page would replace the exported file</source>
        <translation>la page de test remplacerait le fichier exporté</translation>
    </message>
    <message>
        <source>GIF image encoding error</source>
        <translation>Erreur d&apos;encodage de l&apos;image GIF</translation>
    </message>
    <message>
        <source>Wrong number of colors; must be a power of 2</source>
        <translation>Nombre de couleurs incorrect ; il doit être une puissance de 2</translation>
    </message>
    <message>
        <source>No GIF Data to write</source>
        <translation>Aucune donnée GIF à écrire</translation>
    </message>
    <message>
        <source>Cannot change the Size of a GIF image</source>
        <translation>Impossible de changer la taille d&apos;une image GIF</translation>
    </message>
    <message>
        <source>Failed to allocate memory for GIF DIB</source>
        <translation>Impossible d&apos;allouer la mémoire de l&apos;image GIF</translation>
    </message>
    <message>
        <source>Invalid image dimensions</source>
        <translation>Dimensions d&apos;image non valides</translation>
    </message>
    <message>
        <source>this is the overlay picture itself</source>
        <translation>c&apos;est l&apos;image d&apos;avant-plan elle-même</translation>
    </message>
    <message>
        <source>the test page would replace the overlay picture</source>
        <translation>la page de test remplacerait l&apos;image d&apos;avant-plan</translation>
    </message>
    <message>
        <source>no row of the picture lies under the water line, so no water of its own can ripple; move the water line up</source>
        <translation>aucune ligne de l&apos;image ne se trouve sous le niveau de l&apos;eau : l&apos;eau de l&apos;image ne peut pas onduler ; remontez le niveau de l&apos;eau</translation>
    </message>
    <message>
        <source>cannot write the file</source>
        <translation>impossible d&apos;écrire le fichier</translation>
    </message>
    <message>
        <source>the file is already closed</source>
        <translation>le fichier est déjà fermé</translation>
    </message>
    <message>
        <source>too many frames for one file</source>
        <translation>trop d&apos;images pour un seul fichier</translation>
    </message>
    <message>
        <source>frames must be non-empty 24-bit pictures</source>
        <translation>les images de l&apos;animation doivent être des images 24 bits non vides</translation>
    </message>
    <message>
        <source>not enough memory for the water&apos;s fade or overlay</source>
        <translation>pas assez de mémoire pour le fondu ou l&apos;avant-plan</translation>
    </message>
    <message>
        <source>the frames are empty</source>
        <translation>les images de l&apos;animation sont vides</translation>
    </message>
    <message>
        <source>not enough memory for the frames</source>
        <translation>pas assez de mémoire pour les images de l&apos;animation</translation>
    </message>
    <message>
        <source>the file name has no extension</source>
        <translation>le nom du fichier n&apos;a pas d&apos;extension</translation>
    </message>
    <message>
        <source>the file is cut short in its header</source>
        <translation>le fichier est tronqué dans son en-tête</translation>
    </message>
    <message>
        <source>the file is cut short in its colour table</source>
        <translation>le fichier est tronqué dans sa table des couleurs</translation>
    </message>
    <message>
        <source>the header places the pixels outside the file</source>
        <translation>l&apos;en-tête place les pixels hors du fichier</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>arrêté</translation>
    </message>
    <message>
        <source>the file is cut short in its pixels</source>
        <translation>le fichier est tronqué dans ses pixels</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>le fichier est vide</translation>
    </message>
    <message>
        <source>the picture is too large for a BMP file</source>
        <translation>l&apos;image est trop grande pour un fichier BMP</translation>
    </message>
    <message>
        <source>the picture is empty</source>
        <translation>l&apos;image est vide</translation>
    </message>
    <message>
        <source>the palette picture has no colour table</source>
        <translation>l&apos;image à palette n&apos;a pas de table des couleurs</translation>
    </message>
    <message>
        <source>not an EPS file with a binary header and preview</source>
        <translation>ce n&apos;est pas un fichier EPS avec un en-tête binaire et un aperçu</translation>
    </message>
    <message>
        <source>the EPS file has no TIFF preview</source>
        <translation>le fichier EPS n&apos;a pas d&apos;aperçu TIFF</translation>
    </message>
    <message>
        <source>the EPS header places its TIFF preview outside the file</source>
        <translation>l&apos;en-tête EPS place son aperçu TIFF hors du fichier</translation>
    </message>
    <message>
        <source>not enough memory for the picture</source>
        <translation>pas assez de mémoire pour l&apos;image</translation>
    </message>
    <message>
        <source>the picture takes longer to decode than a file of its size may</source>
        <translation>le décodage de l&apos;image dure plus longtemps que ne le permet un fichier de cette taille</translation>
    </message>
    <message>
        <source>no picture could be decoded</source>
        <translation>aucune image n&apos;a pu être décodée</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>l&apos;image est trop grande</translation>
    </message>
    <message>
        <source>cannot load the ImageMagick readers</source>
        <translation>impossible de charger les lecteurs d&apos;ImageMagick</translation>
    </message>
    <message>
        <source>the file is cut short</source>
        <translation>le fichier est tronqué</translation>
    </message>
    <message>
        <source>the picture has no alpha channel (no transparent parts)</source>
        <translation>l&apos;image n&apos;a pas de canal alpha (aucune partie transparente)</translation>
    </message>
    <message>
        <source>not enough memory to decode the picture</source>
        <translation>pas assez de mémoire pour décoder l&apos;image</translation>
    </message>
    <message>
        <source>not a PNG file</source>
        <translation>ce n&apos;est pas un fichier PNG</translation>
    </message>
    <message>
        <source>cannot follow the symbolic link</source>
        <translation>impossible de suivre le lien symbolique</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>cannot create the file</source>
        <translation>impossible de créer le fichier</translation>
    </message>
    <message>
        <source>write failed</source>
        <translation>échec de l&apos;écriture</translation>
    </message>
    <message>
        <source>read failed</source>
        <translation>échec de la lecture</translation>
    </message>
    <message>
        <source>cannot replace the file</source>
        <translation>impossible de remplacer le fichier</translation>
    </message>
    <message>
        <source>cannot complete the file</source>
        <translation>impossible de terminer le fichier</translation>
    </message>
    <message>
        <source>the file is larger than 1 GiB</source>
        <translation>le fichier dépasse 1 Gio</translation>
    </message>
    <message>
        <source>the file shrank while it was read</source>
        <translation>la taille du fichier a diminué pendant sa lecture</translation>
    </message>
    <message>
        <source>cannot allocate a frame</source>
        <translation>impossible d&apos;allouer une image de l&apos;animation</translation>
    </message>
    <message>
        <source>cannot set up the stream</source>
        <translation>impossible de préparer le flux vidéo</translation>
    </message>
    <message>
        <source>cannot write a frame</source>
        <translation>impossible d&apos;écrire une image de l&apos;animation</translation>
    </message>
    <message>
        <source>cannot load the video encoders</source>
        <translation>impossible de charger les encodeurs vidéo</translation>
    </message>
    <message>
        <source>the file is already complete</source>
        <translation>le fichier est déjà terminé</translation>
    </message>
    <message>
        <source>a frame is not a 24-bit picture</source>
        <translation>une image de l&apos;animation n&apos;est pas une image 24 bits</translation>
    </message>
    <message>
        <source>no frame to write</source>
        <translation>aucune image à écrire</translation>
    </message>
    <message>
        <source>the file was measured and dropped</source>
        <translation>le fichier a été mesuré puis abandonné</translation>
    </message>
    <message>
        <source>libwebp failed</source>
        <translation>échec de libwebp</translation>
    </message>
    <message>
        <source>the installed libwebp does not match its headers</source>
        <translation>la bibliothèque libwebp installée ne correspond pas à ses en-têtes</translation>
    </message>
    <message>
        <source>not enough memory for a WebP frame</source>
        <translation>pas assez de mémoire pour une image WebP</translation>
    </message>
    <message>
        <source>libwebp cannot encode a frame</source>
        <translation>libwebp ne peut pas encoder une image de l&apos;animation</translation>
    </message>
    <message>
        <source>libwebp cannot complete the animation</source>
        <translation>libwebp ne peut pas terminer l&apos;animation</translation>
    </message>
    <message>
        <source>the file is damaged or beyond the size limits</source>
        <translation>le fichier est endommagé ou dépasse les limites de taille</translation>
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
    <name>vantel::GifChoicesGroup</name>
    <message>
        <source>设计</source>
        <translation>D&apos;origine</translation>
    </message>
    <message>
        <source>最佳</source>
        <translation>Optimale</translation>
    </message>
    <message>
        <source>误差扩散</source>
        <translation>Diffusion d&apos;erreur</translation>
    </message>
    <message>
        <source>无</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>有序</source>
        <translation>Ordonné</translation>
    </message>
    <message>
        <source> GIF </source>
        <translation> GIF </translation>
    </message>
    <message>
        <source> 调色板 </source>
        <translation> Palette </translation>
    </message>
    <message>
        <source> 抖动 </source>
        <translation> Tramage </translation>
    </message>
    <message>
        <source>优化</source>
        <translation>Optimiser</translation>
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
    <name>vantel::TFrmExport</name>
    <message>
        <source>输出动画</source>
        <translation>Exporter l&apos;animation</translation>
    </message>
    <message>
        <source>输出格式 :</source>
        <translation>Format d&apos;exportation :</translation>
    </message>
    <message>
        <source>图像和倒影</source>
        <translation>Image et reflet</translation>
    </message>
    <message>
        <source>只留有倒影</source>
        <translation>Reflet seul</translation>
    </message>
    <message>
        <source>如果你只用于网页
那就输出GIF格式
使用16，32，64 色</source>
        <translation>Si c&apos;est pour le web seulement,
exportez un GIF
en 16, 32 ou 64 couleurs</translation>
    </message>
    <message>
        <source> 颜色数 </source>
        <translation> Couleurs </translation>
    </message>
    <message>
        <source>指引 :</source>
        <translation>Répétitions :</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>de %1 à %2</translation>
    </message>
    <message>
        <source>CRF %1, lower is better (%2 by default)</source>
        <translation>CRF %1, plus bas est meilleur (%2 par défaut)</translation>
    </message>
    <message>
        <source>%1, higher is better (%2 by default)</source>
        <translation>%1, plus haut est meilleur (%2 par défaut)</translation>
    </message>
    <message>
        <source>; %1 is lossless</source>
        <translation> ; %1 est sans perte</translation>
    </message>
    <message>
        <source> 质量 </source>
        <translation> Qualité </translation>
    </message>
    <message>
        <source>预计大小：正在计算…</source>
        <translation>Taille prévue : calcul en cours…</translation>
    </message>
    <message>
        <source>预计大小：约 %1</source>
        <translation>Taille prévue : environ %1</translation>
    </message>
    <message>
        <source>预计大小：无法估计</source>
        <translation>Taille prévue : impossible à estimer</translation>
    </message>
    <message>
        <source>预计大小：%1</source>
        <translation>Taille prévue : %1</translation>
    </message>
    <message>
        <source>%1 字节</source>
        <translation>%1 octets</translation>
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
    <message>
        <source>Do you want to create HTML page for test ?</source>
        <translation>Voulez-vous créer une page HTML de test ?</translation>
    </message>
    <message>
        <source>Saving folder :</source>
        <translation>Dossier d&apos;enregistrement :</translation>
    </message>
    <message>
        <source>%1; choose another name to export to</source>
        <translation>%1 ; choisissez un autre nom pour l&apos;exportation</translation>
    </message>
    <message>
        <source>Export stopped: %1 of %2 images written</source>
        <translation>Exportation arrêtée : %1 sur %2 images écrites</translation>
    </message>
    <message>
        <source>Export stopped: no file was written</source>
        <translation>Exportation arrêtée : aucun fichier n&apos;a été écrit</translation>
    </message>
    <message>
        <source>%1; choose another folder</source>
        <translation>%1 ; choisissez un autre dossier</translation>
    </message>
    <message>
        <source>800%</source>
        <translation>800 %</translation>
    </message>
    <message>
        <source>400%</source>
        <translation>400 %</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200 %</translation>
    </message>
    <message>
        <source>水面(&amp;W)</source>
        <translation>&amp;Eau</translation>
    </message>
    <message>
        <source>水面设置...</source>
        <translation>Réglages de l&apos;eau...</translation>
    </message>
    <message>
        <source>没有足够的内存用于淡出或前景图。</source>
        <translation>Pas assez de mémoire pour le fondu ou l&apos;avant-plan.</translation>
    </message>
    <message>
        <source>%1 already exists in %2. Replace it?</source>
        <translation>%1 existe déjà dans %2. Le remplacer ?</translation>
    </message>
    <message>
        <source>%1 files such as %2 already exist in %3. Replace them?</source>
        <translation>%1 fichiers tels que %2 existent déjà dans %3. Les remplacer ?</translation>
    </message>
    <message>
        <source>Export stopped once %1 was complete; it stays</source>
        <translation>Exportation arrêtée une fois %1 terminé ; le fichier reste</translation>
    </message>
    <message>
        <source>Esc 停止</source>
        <translation>Échap pour arrêter</translation>
    </message>
</context>
<context>
    <name>vantel::WaterDialog</name>
    <message>
        <source>水面颜色</source>
        <translation>Couleur de l&apos;eau</translation>
    </message>
    <message>
        <source>打开前景图</source>
        <translation>Ouvrir un avant-plan</translation>
    </message>
    <message>
        <source>PNG 图像 (*.png)</source>
        <translation>Images PNG (*.png)</translation>
    </message>
    <message>
        <source>水面设置</source>
        <translation>Réglages de l&apos;eau</translation>
    </message>
    <message>
        <source>水位线 (行) :</source>
        <translation>Niveau de l&apos;eau (lignes) :</translation>
    </message>
    <message>
        <source>倒影</source>
        <translation>Reflet</translation>
    </message>
    <message>
        <source>原有水面</source>
        <translation>L&apos;eau de l&apos;image</translation>
    </message>
    <message>
        <source>水面 :</source>
        <translation>Eau :</translation>
    </message>
    <message>
        <source>强度 (%) :</source>
        <translation>Intensité (%) :</translation>
    </message>
    <message>
        <source>波长 (行) :</source>
        <translation>Longueur d&apos;onde (lignes) :</translation>
    </message>
    <message>
        <source>淡出 (%) :</source>
        <translation>Fondu (%) :</translation>
    </message>
    <message>
        <source>颜色 :</source>
        <translation>Couleur :</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>Ouvrir...</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>前景图 :</source>
        <translation>Avant-plan :</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Valeurs par défaut</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>(无)</source>
        <translation>(aucun)</translation>
    </message>
</context>
<context>
    <name>vantel::WaterLineMark</name>
    <message>
        <source>拖动水位线</source>
        <translation>Faites glisser le niveau de l&apos;eau</translation>
    </message>
</context>
</TS>
